// Footprints: where the bot expects an obstacle to be at each step of its
// look-ahead, as a player who has watched a moving group's rhythm expects it.
//
// An obstacle's footprint is the extent in x and z of the corners of its unit
// primitive that are low enough to hit the car. One on a moving group (a
// looping clip on one of its parents) is carried along the group's clip to
// each step; the others stay where they are. Part of the bot.
#pragma once

#include <array>
#include <limits>

#include "engine/core/game_object.h"
#include "game/bot/lane_plans.h"

namespace engine {
class Animator;
struct AnimClip;
}  // namespace engine

namespace zestrun::footprints {

inline constexpr float kCarTop = 1.0f;         // parts of an obstacle higher than this pass over the car
inline constexpr float kStepSeconds = 0.05f;   // the look-ahead runs in steps of this (lanes::kSteps of them)
inline constexpr float kCarHalfLength = 1.2f;  // half the car's length, a little over

// Along the road, the car at z comes within the margin of an obstacle reaching from minZ to maxZ.
constexpr bool NearAlong(float z, float minZ, float maxZ) {
    return z + kCarHalfLength + lanes::kSafeMargin > minZ && z - kCarHalfLength - lanes::kSafeMargin < maxZ;
}

// An obstacle's extent on the road (world units); `low` false when no part of it is low enough.
struct Footprint {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minZ = std::numeric_limits<float>::max();
    float maxZ = std::numeric_limits<float>::lowest();
    bool low = false;

    void Add(engine::Vector3 p);
};
using Path = std::array<Footprint, lanes::kSteps>;

// The moving group an obstacle rides on; none (null) for one that stays where it is.
struct MovingGroup {
    const engine::Animator* animator = nullptr;
    const engine::AnimClip* clip = nullptr;
};
MovingGroup MovingGroupOf(const engine::GameObject& o);

// The obstacle's footprint at each look-ahead step. With `carZ` (the car's z
// at each step), a moving obstacle's is worked out only at the steps where
// it may be near the car along the road (NearAlong); at the others it is left
// empty, which is what the car meets there.
Path PathOf(const engine::GameObject& o, const MovingGroup& group, const std::array<float, lanes::kSteps>* carZ);

}  // namespace zestrun::footprints
