// SoundManager: the music channel and the sound effects.
//
// The first sound manager is kept and survives every scene load: the game
// makes it once, on the object that lives across loads (game/scene/managers.h),
// and the scene builder hands it to every part that plays a sound; a copy a
// later scene brings anyway removes itself as it wakes. The music channel
// carries the engine loop (its pitch bent by the steering) or a track of the
// music rotation, remembered across restarts under "BGMusicIndex". The bend
// is the engine's: SetEnginePitch remembers it and applies it only while the
// channel carries the engine clip, so a track the player chose plays at its
// own pitch, and the engine, started again, at the last pitch asked. Every
// effect gets a temporary audio source on the manager's object, removed
// after its clip's length of game time. The volume lives in the player
// record, which the scene builder hands over as `data`.
//
// Loudness: an effect plays at its volume argument x 0.5; PlayMusic starts
// the channel at volume x 0.5; a volume change sets the channel to value x
// 0.3, so the channel's level depends on which came last.
//
// Effects are played a little differently each time, within the rules: a
// coin rises up the major scale along a streak of pickups, a click varies
// its pitch slightly. The stings that close a run play on a channel of their
// own, not counted among the effects.
//
// The finish fades the channel down and leaves it playing, silent. Each later
// load of the scene (OnSceneLoaded) stops a channel left quieter than the
// volume gives, so the next scene start's PlayEngineSound starts the engine
// afresh at volume x 0.5 (PlayMusic would leave a playing engine loop alone).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_baker.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/audio/sound_bank.h"
#include "game/audio/stings.h"

namespace zestrun {

class PlayerDataManager;

class SoundManager final : public engine::Cloneable<SoundManager, engine::Behaviour> {
public:
    static constexpr std::size_t kFirstTrack = 4;   // WorldMusic from here on is the rotation
    static constexpr std::size_t kEngineClip = 11;  // the engine loop

    engine::Handle<PlayerDataManager> data;              // the record holding the volume; handed by the scene builder
    engine::Handle<engine::AudioSource> musicSource;     // the music channel: engine sound or music
    bool isMusicOn = true;                               // while false the music channel stays muted
    bool isSoundOn = true;                               // while false no effect or click is played
    std::vector<engine::AudioClipRef> WorldMusic;        // 0 bump, 1 crash, 2 finish, 3 coin, 4.. music, 11 engine
    engine::AudioClipRef btnSound = ButtonClickSound();  // the button click
    engine::Handle<engine::AudioSource> stingSource;     // the stings' channel, made by the first manager

    // The sound volume: read from the player record (0.5 without one); writing stores it under
    // "SoundVolume", sets the record's, saves the record and sets the channel to value x 0.3.
    float volume() const;
    void setVolume(float value);
    // The track of the rotation last chosen, stored under "BGMusicIndex".
    static int BGMusicIndex();
    static void setBGMusicIndex(int index);

    void Awake() override;
    void Update() override;
    // A later load of the scene: stops a channel the finish faded below the volume, and the last run's sting.
    void OnSceneLoaded();

    void PlayMusic(const engine::AudioClipRef& clip, bool once);
    void StopMusic();
    void PlayWorldBackGroundMusic(int index);
    void PlayButtonClick();
    // The engine loop's pitch (0.75 idling in the menus, bent with the car's speed while steering).
    void SetEnginePitch(float pitch);
    // A sting on its channel at volume x 0.5 (with isSoundOn, as an effect); `StingLater` plays it after
    // `delay` seconds of game time if `stillDue` says so then, and nothing if this manager is gone by then.
    // Host it on the scene's behaviour, so that a reload cancels it.
    void PlaySting(Sting sting);
    engine::Routine StingLater(Sting sting, float delay, std::function<bool()> stillDue);

    void PlayEngineSound(int carIndex);  // the engine loop; the car does not change the clip
    void PlayNextMusic();
    void SetMuteMusic(bool on);                                   // false mutes the channel, true unmutes it
    void playSound(const engine::AudioClipRef& clip, float vol);  // one effect at vol x 0.5
    // Makes the track the next NEXT TRACK plays on a worker, so that it starts without a wait: when the
    // settings open and after each NEXT TRACK. A run that mixes no sound makes none.
    void PrepareNextTrack();

    // The temporary sources of the effects still alive, oldest first.
    std::vector<engine::AudioSource*> Effects() const;
    // The clip's place in WorldMusic, or -1.
    int IndexOf(const engine::AudioClipRef& clip) const;

private:
    bool CarriesEngine() const;
    float PitchOf(const engine::AudioClipRef& clip);  // a coin's place in its streak, a click's variation
    void ApplyPitch();                                // the engine's pitch for the engine clip, 1 for a track
    engine::Routine RemoveAudioSource(engine::Handle<engine::AudioSource> audioSource, float delayTime);
    static engine::Routine StingAfter(engine::Handle<SoundManager> sound, Sting sting, float delay,
                                      std::function<bool()> stillDue);

    float enginePitch_ = 1.0f;                  // the last pitch asked for the engine loop
    int streak_ = 0;                            // coins picked up in a row, the first counting 0
    float lastCoinAt_ = -1e9f;                  // game time of the last coin
    unsigned clicks_ = 0;                       // clicks played, for their variation
    std::shared_ptr<engine::ClipBaker> baker_;  // the next track, made ahead of NEXT TRACK (shared by copies)
};

}  // namespace zestrun
