// The road's sound effects, by their place in WorldMusic of the sound manager.
#pragma once

#include <cstddef>

namespace zestrun {

enum class WorldSound : std::size_t { Bump = 0, Crash = 1, Finish = 2, Coin = 3 };

// Plays the effect through the registered sound manager; nothing without one. A clip table shorter than the
// effect's place plays no clip (the sound manager logs it) rather than reading past the table.
void PlayWorldSound(WorldSound sound, float volume);

// SoundVolume of the player record, the volume the bump, finish and coin effects are played at.
float RecordSoundVolume();

}  // namespace zestrun
