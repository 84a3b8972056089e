/*
 * Keeps a source's play state from game time alone, with no call to the audio backend. Play()
 * stamps the clock, raises the count the backend compares, and logs the sound in a list shared by
 * all sources, which TakePlayedSounds() empties.
 */
#include "engine/audio/audio_source.h"

#include <deque>

#include "engine/core/engine.h"

namespace engine {
namespace {

constexpr std::size_t kPlayedLimit = 10000;

std::deque<PlayedSound>& Played() {
    static std::deque<PlayedSound> played;
    return played;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), mute(o.mute) {}

double AudioSource::GameTime() const {
    const GameObject* owner = gameObject();
    return owner ? owner->engine().clock().time : 0.0;
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = GameTime();
    ++plays_;
    std::deque<PlayedSound>& played = Played();
    played.push_back({clip->name, volume, pitch, loop});
    // The oldest record goes first, so the log stays bounded when nobody takes it.
    if (played.size() > kPlayedLimit) played.pop_front();
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // The tiny margin stops rounding in the clock from stretching a clip by a frame: 0.5 s started
    // at 10.0 is over at 10.5.
    return loop || GameTime() - startedAt_ + 1e-9 < clip->length;
}

std::vector<PlayedSound> TakePlayedSounds() {
    std::deque<PlayedSound>& played = Played();
    std::vector<PlayedSound> out(played.begin(), played.end());
    played.clear();
    return out;
}

}  // namespace engine
