// The bot's choice of lane: the plans it weighs for the car across the road.
//
// At each step of its look-ahead the bot knows which crash obstacles the car
// will be level with then, by their extent across the road. A plan holds the
// car's line for a while, then makes for a lane; the plan that stays clear of
// a hit longest wins, then the one that keeps the margin longest; among those
// clear all the way, the one that moves soonest, then the cheapest lane (near
// the coin the bot wants and the car). Part of the bot; it knows nothing of
// the scene.
#pragma once

#include <array>
#include <vector>

namespace zestrun::lanes {

inline constexpr float kRoadHalfWidth = 3.9f;  // lanes the bot considers, inside the side bounds
inline constexpr float kLaneSpacing = 0.3f;    // between the lanes it considers
inline constexpr float kCarHalfWidth = 0.7f;   // half the car's width, a little over
inline constexpr float kSafeMargin = 0.25f;    // kept clear around the car where the road allows
inline constexpr float kMoveCost = 0.5f;       // a unit of moving costs this much of a unit off the coin's line:
                                               // under 1, or the car would never leave its line for a coin
inline constexpr int kSteps = 36;              // look-ahead steps
inline constexpr int kWaits[] = {0, 3, 6, 10, 15, 20};  // steps a plan may hold the car's line first

// An obstacle's extent across the road at a look-ahead step where the car is
// within the margin of it along the road; `alongside` when it is level with it.
struct Across {
    float minX = 0.0f;
    float maxX = 0.0f;
    bool alongside = false;

    // A car centred at x comes within `margin` of it across the road.
    bool Near(float x, float margin) const {
        const float w = kCarHalfWidth + margin;
        return x + w > minX && x - w < maxX;
    }
};

// How a plan ranks, as the top of this file says: `a > b` when plan a is the better one.
struct Rank {
    int clear = -1;   // look-ahead steps before the car would hit something
    int spaced = -1;  // steps before it would come within the margin
    int wait = 0;
    float cost = 0.0f;
    bool operator>(const Rank& o) const {
        if (clear != o.clear) return clear > o.clear;
        if (spaced != o.spaced) return spaced > o.spaced;
        if (wait != o.wait) return wait < o.wait;
        return cost < o.cost;
    }
    // The best this plan can still come to, with no hit found yet.
    Rank unhit() const { return {kSteps, spaced, wait, cost}; }
};

// The obstacles level with the car at each look-ahead step.
using Level = std::array<std::vector<Across>, kSteps>;

// The lane of the best plan for a car at `carX` that would like to be at
// `wanted`: the car's own x when the best plan holds its line first. `decay`
// is what is left of the car's distance to a lane, steps after it made for it.
// Only the plan's first move is made: the next frame plans again.
float BestLane(const Level& level, const std::array<float, kSteps>& decay, float carX, float wanted);

}  // namespace zestrun::lanes
