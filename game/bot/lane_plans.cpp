#include "game/bot/lane_plans.h"

#include <cmath>
#include <cstddef>

namespace zestrun::lanes {
namespace {

// Where a car at x at step i meets the obstacles level with it then: it
// comes within the margin of one (`spaced` becomes i), hits one (`clear`).
void Meet(const std::vector<Across>& level, float x, int i, Rank& rank) {
    for (const Across& a : level) {
        if (rank.spaced == kSteps && a.Near(x, kSafeMargin)) rank.spaced = i;
        if (a.alongside && a.Near(x, 0.0f)) {
            rank.clear = i;
            return;
        }
    }
}

}  // namespace

// The steps with nothing level with the car are skipped, the steps a plan
// holds the line are looked at once for all its lanes, and a plan stops being
// looked at once it can no longer beat the best so far: the choice is the one
// that trying every plan at every step would make.
float BestLane(const Level& level, const std::array<float, kSteps>& decay, float carX, float wanted) {
    std::array<int, kSteps> busy{};  // the steps, from the first on, with something level with the car
    std::size_t busyCount = 0;
    for (int i = 1; i < kSteps; ++i)
        if (!level[static_cast<std::size_t>(i)].empty()) busy[busyCount++] = i;

    float best = carX;
    Rank bestRank{};
    for (const int wait : kWaits) {
        // While the plan holds the line, from the first step on: where the car is now is no longer a choice.
        Rank held{kSteps, kSteps, wait, 0.0f};
        for (std::size_t b = 0; b < busyCount && busy[b] < wait && held.clear == kSteps; ++b)
            Meet(level[static_cast<std::size_t>(busy[b])], carX, busy[b], held);
        for (float x = -kRoadHalfWidth; x <= kRoadHalfWidth + 1e-3f; x += kLaneSpacing) {
            Rank rank = held;
            rank.cost = std::fabs(x - wanted) + kMoveCost * std::fabs(x - carX);
            const bool first = bestRank.clear < 0;
            bool beaten = !first && !(rank.unhit() > bestRank);
            for (std::size_t b = 0; b < busyCount && rank.clear == kSteps && !beaten; ++b) {
                const int i = busy[b];
                if (i < wait) continue;
                const int spaced = rank.spaced;
                // Where the car is, steps after it made for the lane.
                const float at = x + (carX - x) * decay[static_cast<std::size_t>(i - wait)];
                Meet(level[static_cast<std::size_t>(i)], at, i, rank);
                beaten = !first && rank.clear == kSteps && rank.spaced != spaced && !(rank.unhit() > bestRank);
            }
            if (!beaten && (first || rank > bestRank)) {
                bestRank = rank;
                best = wait > 0 ? carX : x;
            }
        }
        if (bestRank.clear == kSteps && bestRank.spaced == kSteps) break;  // a later start cannot do better
    }
    return best;
}

}  // namespace zestrun::lanes
