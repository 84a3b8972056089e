/*
 * Plays the game's sound through three kinds of audio source on one kept object: a channel for the
 * engine loop or a music track, a channel for stings, and a short-lived source for an effect.
 * Requests for the music channel set its clip first and then call ApplyPitch, which picks the
 * pitch from the clip it finds there. Levels are worked out as a sound starts, and a later volume
 * change reaches only the music channel. PlayNextMusic stores the chosen index and
 * PrepareNextTrack reads it back to bake one track ahead. Code that waits on game time tests its
 * handles again after the wait.
 */
#include "game/audio/sound_manager.h"

#include <array>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/system/prefs.h"
#include "game/state/player_data_manager.h"

namespace zestrun {
namespace {

// Also the threshold of OnSceneLoaded: at volume 0.8 the channel normally sits at 0.24 or 0.4, so
// anything under 0.24 has been faded.
constexpr float kChannelAtVolumeChange = 0.3f;
constexpr float kChannelAtPlay = 0.5f;
constexpr float kEffectAtVolume = 0.5f;
constexpr float kStreakGap = 0.9f;                                               // seconds between coins of a streak
constexpr std::array<int, 8> kStreakSteps{0, 2, 4, 5, 7, 9, 11, 12};             // up the major scale, then held
constexpr std::array<float, 5> kClickPitches{1.0f, 1.06f, 1.02f, 1.09f, 1.04f};  // never lower: never cut

// Whether anything is mixed: a run without sound (the demo) makes no samples ahead.
bool Mixed() {
    const engine::AudioSystem* system = engine::AudioSystem::Current();
    return system && system->mixes();
}

}  // namespace

// ---------------------------------------------------------------------------
// Stored properties

float SoundManager::volume() const { return data ? data->_PlayerData.SoundVolume : 0.5f; }

void SoundManager::setVolume(float value) {
    const RecordChange change(data.get());  // the record's volume and its copy under "SoundVolume" together
    engine::Prefs::SetFloat("SoundVolume", value);
    if (data) {
        data->_PlayerData.SoundVolume = value;
        data->UpdatePlayerData();
    }
    if (engine::AudioSource* channel = musicSource.get()) channel->volume = value * kChannelAtVolumeChange;
}

int SoundManager::BGMusicIndex() { return engine::Prefs::GetInt("BGMusicIndex", 0); }
void SoundManager::setBGMusicIndex(int index) { engine::Prefs::SetInt("BGMusicIndex", index); }

// ---------------------------------------------------------------------------
// Creation and the frame

void SoundManager::Awake() {
    // The kept manager comes first in scene order; a later scene's copy tells it of the load and goes.
    if (SoundManager* kept = gameObject()->engine().FindObjectOfType<SoundManager>(); kept != this) {
        if (kept) kept->OnSceneLoaded();
        engine::Destroy(gameObject());
        return;
    }
    ZESTRUN_ASSERT(data,
                   "the sound manager has no record: the scene builder hands it the PlayerDataManager "
                   "(SoundManager::data) before the scene wakes");
    engine::DontDestroyOnLoad(gameObject());
    // Looked up before the sting source is added, or on an object without an audio source the
    // lookup could find the sting channel and both roles would share it.
    if (!musicSource) musicSource = GetComponent<engine::AudioSource>();
    if (!stingSource) stingSource = gameObject()->AddComponent<engine::AudioSource>();
    SetMuteMusic(isMusicOn);
}

void SoundManager::OnSceneLoaded() {
    engine::AudioSource* channel = musicSource.get();
    // The test is strict, so a channel that setVolume left at exactly volume x 0.3 plays on; at
    // volume 0 nothing is below the threshold and the channel is not stopped.
    if (channel && channel->isPlaying() && channel->volume < volume() * kChannelAtVolumeChange) channel->Stop();
    if (engine::AudioSource* sting = stingSource.get()) sting->Stop();  // the run it closed is gone
}

// Only ever mutes: setting isMusicOn back to true does not bring the sound back until
// SetMuteMusic(true) is called, and that call in turn leaves isMusicOn as it was.
void SoundManager::Update() {
    if (!isMusicOn)
        if (engine::AudioSource* channel = musicSource.get()) channel->mute = true;
}

// ---------------------------------------------------------------------------
// The music channel

void SoundManager::PlayMusic(const engine::AudioClipRef& clip, bool once) {
    engine::AudioSource* channel = musicSource.get();
    if (!channel) return;
    if (channel->clip == clip && channel->isPlaying()) return;  // a repeated request does not restart it
    channel->Stop();
    channel->clip = clip;
    channel->volume = volume() * kChannelAtPlay;
    channel->loop = !once;
    // Must follow the clip's assignment, since CarriesEngine looks at the clip on the channel;
    // called earlier, a track would start at the engine's bent pitch.
    ApplyPitch();
    channel->Play();
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* channel = musicSource.get()) channel->Stop();
}

void SoundManager::PlayEngineSound(int carIndex) {
    if (WorldMusic.size() <= kEngineClip) {
        engine::LogWarning("AUDIO", "WorldMusic has " + std::to_string(WorldMusic.size()) +
                                        " clips, so no engine sound (index 11); give the scene the full table");
        return;
    }
    PlayMusic(WorldMusic[kEngineClip], false);
}

void SoundManager::PlayNextMusic() {
    const int rotation = static_cast<int>(WorldMusic.size()) - static_cast<int>(kFirstTrack);
    if (rotation <= 0) {
        engine::LogWarning("AUDIO", "WorldMusic has no music after its four effects; nothing to rotate through");
        return;
    }
    // The next track, wrapped into the rotation. A stored index may be anything (negative, past the table,
    // the largest integer): the sum is taken in 64 bits and its remainder toward minus infinity, so it
    // always lands inside the rotation. Only the wrapped index is stored.
    // The track plays from the wrapped index itself, never from a read-back: a save that failed (a full
    // disk) would read back the old stored value, which may lie anywhere.
    const long long next = static_cast<long long>(BGMusicIndex()) + 1;
    // With 12 clips the rotation is 8 long. A stored -5 gives next -4, whose remainder is -4;
    // adding 8 makes 4, so WorldMusic[8] plays.
    const int track = static_cast<int>(((next % rotation) + rotation) % rotation);
    setBGMusicIndex(track);
    // PlayMusic ignores a clip that is already playing, so without this stop a rotation of a
    // single track would not start over.
    StopMusic();
    PlayMusic(WorldMusic[kFirstTrack + static_cast<std::size_t>(track)], false);
    PrepareNextTrack();
}

void SoundManager::PrepareNextTrack() {
    const int rotation = static_cast<int>(WorldMusic.size()) - static_cast<int>(kFirstTrack);
    // One bake at a time: while the last baker is still working the request is dropped, not
    // queued, and that track is then made when it first plays.
    if (rotation <= 0 || !Mixed() || (baker_ && !baker_->done())) return;
    const long long next = (static_cast<long long>(BGMusicIndex()) + 1) % rotation;
    const engine::AudioClipRef& clip = WorldMusic[kFirstTrack + static_cast<std::size_t>((next + rotation) % rotation)];
    if (clip && clip->samples && !clip->samples->made())
        baker_ = std::make_shared<engine::ClipBaker>(std::vector{clip});
}

// Unlike PlayMusic, this keeps the channel's volume and loop flag as they stand and does not check
// whether the clip is already playing.
void SoundManager::PlayWorldBackGroundMusic(int index) {
    engine::AudioSource* channel = musicSource.get();
    if (!channel) return;
    if (index < 0 || static_cast<std::size_t>(index) >= WorldMusic.size()) {
        engine::LogWarning("AUDIO", "PlayWorldBackGroundMusic(" + std::to_string(index) + "): WorldMusic has " +
                                        std::to_string(WorldMusic.size()) + " clips");
        return;
    }
    channel->clip = WorldMusic[static_cast<std::size_t>(index)];
    ApplyPitch();
    channel->Play();
}

void SoundManager::SetEnginePitch(float pitch) {
    enginePitch_ = pitch;
    ApplyPitch();
}

// A channel without a clip is ruled out first, as it would otherwise match an empty entry at the
// engine's place in the table.
bool SoundManager::CarriesEngine() const {
    const engine::AudioSource* channel = musicSource.get();
    return channel && channel->clip && WorldMusic.size() > kEngineClip && channel->clip == WorldMusic[kEngineClip];
}

void SoundManager::ApplyPitch() {
    if (engine::AudioSource* channel = musicSource.get()) channel->pitch = CarriesEngine() ? enginePitch_ : 1.0f;
}

void SoundManager::SetMuteMusic(bool on) {
    if (engine::AudioSource* channel = musicSource.get()) channel->mute = !on;
}

// ---------------------------------------------------------------------------
// Effects

void SoundManager::PlayButtonClick() { playSound(btnSound, volume()); }

void SoundManager::playSound(const engine::AudioClipRef& clip, float vol) {
    // Returns before PitchOf is reached, so sounds asked for while effects are off neither extend
    // a coin streak nor move the click variation on.
    if (!isSoundOn) return;
    if (!clip) {
        engine::LogWarning("AUDIO", "an effect with no clip: the clip table is shorter than the effect's place");
        return;
    }
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->volume = vol * kEffectAtVolume;
    source->pitch = PitchOf(clip);
    source->Play();
    // The wait ignores pitch. That holds because PitchOf returns 1 or more: a 1 s clip at pitch
    // 1.06 ends after about 0.94 s, before its source is removed. A pitch below 1 would be cut
    // off.
    StartRoutine(RemoveAudioSource(source, clip->length));
}

// Has side effects, so call it once per sound played: a click advances clicks_, a coin updates the
// streak.
float SoundManager::PitchOf(const engine::AudioClipRef& clip) {
    if (clip == btnSound) return kClickPitches[clicks_++ % kClickPitches.size()];
    if (WorldMusic.size() <= 3 || clip != WorldMusic[3]) return 1.0f;
    const float now = engine::Time::time();
    // The gap is measured from the previous coin, not from the streak's start. Coins at 10.0, 10.5
    // and 11.6 s count 0, 1 and 0, giving pitches 1, 2^(2/12) = 1.12 and 1. From the eighth coin
    // of a streak on, the step stays at 12, pitch 2.
    streak_ = now - lastCoinAt_ <= kStreakGap ? streak_ + 1 : 0;
    lastCoinAt_ = now;
    const int step = kStreakSteps[static_cast<std::size_t>(std::min<int>(streak_, kStreakSteps.size() - 1))];
    return std::exp2(static_cast<float>(step) / 12.0f);
}

void SoundManager::PlaySting(Sting sting) {
    engine::AudioSource* channel = stingSource.get();
    if (!channel || !isSoundOn) return;
    // There is one sting channel, so a new sting replaces one still sounding.
    channel->Stop();
    channel->clip = StingClip(sting);
    channel->volume = volume() * kEffectAtVolume;
    channel->loop = false;
    channel->Play();
}

engine::Routine SoundManager::StingLater(Sting sting, float delay, std::function<bool()> stillDue) {
    // Handing over to a static coroutine keeps `this` out of it: it holds only a handle, which can
    // be tested after the manager is destroyed.
    return StingAfter(engine::Handle<SoundManager>(this), sting, delay, std::move(stillDue));
}

engine::Routine SoundManager::StingAfter(engine::Handle<SoundManager> sound, Sting sting, float delay,
                                         std::function<bool()> stillDue) {
    co_await engine::WaitForSeconds{delay};
    // The manager is tested before stillDue is called, and an empty stillDue counts as yes.
    // isSoundOn is read only now, inside PlaySting, so switching effects off during the delay
    // silences the sting.
    if (sound && (!stillDue || stillDue())) sound->PlaySting(sting);
}

engine::Routine SoundManager::RemoveAudioSource(engine::Handle<engine::AudioSource> audioSource, float delayTime) {
    co_await engine::WaitForSeconds{delayTime};
    // The source may have gone with its object during the wait; the handle is then empty and
    // nothing is destroyed.
    if (audioSource) engine::Destroy(audioSource.get());
}

std::vector<engine::AudioSource*> SoundManager::Effects() const {
    std::vector<engine::AudioSource*> effects;
    for (engine::AudioSource* source : gameObject()->GetComponents<engine::AudioSource>())
        if (source != musicSource.get() && source != stingSource.get()) effects.push_back(source);
    return effects;
}

int SoundManager::IndexOf(const engine::AudioClipRef& clip) const {
    // Keeps a null clip from matching an empty table entry. A clip listed twice gives its first
    // place.
    if (!clip) return -1;
    for (std::size_t i = 0; i < WorldMusic.size(); ++i)
        if (WorldMusic[i] == clip) return static_cast<int>(i);
    return -1;
}

}  // namespace zestrun
