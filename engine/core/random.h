// The one shared random generator of the game.
//
// Seeded once at start-up: from the OS, or from --seed N so that a headless
// run can be replayed exactly. The generator (xoshiro256**) and the mapping
// to ranges are written out here rather than taken from <random>, whose
// distributions differ between standard libraries.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

struct Random {
    static void Seed(std::uint64_t seed);
    static std::uint64_t seed();  // the seed in use, for logs and replays

    static int Range(int minInclusive, int maxExclusive);        // min when max <= min
    static float Range(float minInclusive, float maxInclusive);  // both ends reachable
    static float value();                                        // [0, 1]
    static Vector3 insideUnitSphere();                           // a point inside the unit ball
};

}  // namespace engine
