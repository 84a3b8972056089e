// The road's sound effects, by their place in WorldMusic of the sound manager.
#pragma once

#include <cstddef>

namespace zestrun {

class SoundManager;

enum class WorldSound : std::size_t { Bump = 0, Crash = 1, Finish = 2, Coin = 3 };

// Plays the effect through `sound` at the record's sound volume x `scale`; nothing without a sound manager (a
// scene without sound). A clip table shorter than the effect's place plays no clip (the sound manager logs it)
// rather than reading past the table.
void PlayWorldSound(SoundManager* sound, WorldSound effect, float scale = 1.0f);

}  // namespace zestrun
