/*
 * Follows playback by the game clock alone: Play() stamps the start, and isPlaying() compares the
 * time since then with the clip's length. Plays also go into a bounded record that
 * TakePlayedSounds() empties.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/engine.h"

namespace engine {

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
    const GameObject* owner = gameObject();
    PlayedSounds* record = owner ? owner->engine().services().sounds : nullptr;
    if (!record) return;
    record->played.push_back({clip->name, volume, pitch, loop});
    if (record->played.size() > PlayedSounds::kLimit) record->played.pop_front();
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // The small margin absorbs rounding in the clock: 0.4999999999 s into a 0.5 s clip already
    // counts as ended.
    return loop || GameTime() - startedAt_ + 1e-9 < clip->length;
}

std::vector<PlayedSound> TakePlayedSounds() {
    PlayedSounds* record = CurrentPart(&ServiceLinks::sounds);
    if (!record) return {};
    std::vector<PlayedSound> out(record->played.begin(), record->played.end());
    record->played.clear();
    return out;
}

}  // namespace engine
