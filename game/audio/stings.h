// Stings: the two short phrases that close a run, on the end screens the
// clip table leaves silent. They are not in WorldMusic, so the music rotation
// and the clip table stay as they are; the sound manager plays them on a
// channel of their own (see SoundManager::PlaySting).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace zestrun {

enum class Sting {
    GameOver,       // a falling minor phrase that settles: the run is over, try again
    LevelComplete,  // a bright rising jingle that lands on a wide chord
};

inline constexpr double kStingGain = 0.5;     // played at SoundVolume x 0.5, as an effect
inline constexpr double kHeardSting = -18.0;  // engine::Loudness of the loudest 100 ms, at SoundVolume 1

engine::AudioClipRef StingClip(Sting sting);  // made once per process, on first use
std::vector<engine::AudioClipRef> StingClips();

}  // namespace zestrun
