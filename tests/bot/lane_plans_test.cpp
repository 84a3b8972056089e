// The bot's choice of lane against the plain search it stands for: every
// plan tried at every look-ahead step, the best kept. The bot's search skips
// steps, shares the held steps of a plan's lanes and drops plans that cannot
// win; on any road it must choose exactly the lane the plain search chooses.
#include "game/bot/lane_plans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>

namespace zestrun::bot_test {
namespace {

using lanes::Across;
using lanes::kSteps;
using lanes::Level;

// Every plan at every step from the first, the first of the best kept.
float PlainBestLane(const Level& level, const std::array<float, kSteps>& decay, float carX, float wanted) {
    float best = carX;
    lanes::Rank bestRank{};
    for (const int wait : lanes::kWaits)
        for (float x = -lanes::kRoadHalfWidth; x <= lanes::kRoadHalfWidth + 1e-3f; x += lanes::kLaneSpacing) {
            lanes::Rank rank{kSteps, kSteps, wait, std::fabs(x - wanted) + lanes::kMoveCost * std::fabs(x - carX)};
            for (int i = 1; i < kSteps && rank.clear == kSteps; ++i) {
                const float cx = i < wait ? carX : x + (carX - x) * decay[static_cast<std::size_t>(i - wait)];
                for (const Across& a : level[static_cast<std::size_t>(i)]) {
                    if (rank.spaced == kSteps && a.Near(cx, lanes::kSafeMargin)) rank.spaced = i;
                    if (a.alongside && a.Near(cx, 0.0f)) {
                        rank.clear = i;
                        break;
                    }
                }
            }
            if (rank > bestRank || bestRank.clear < 0) {
                bestRank = rank;
                best = wait > 0 ? carX : x;
            }
        }
    return best;
}

std::array<float, kSteps> Decay(float gain) {
    std::array<float, kSteps> decay{};
    for (int i = 0; i < kSteps; ++i) decay[static_cast<std::size_t>(i)] = std::exp(-gain * i * 0.05f);
    return decay;
}

// A road of `obstacles` blocks, each level with the car over a run of steps,
// some only near it; `width` their widest extent across the road.
Level RandomLevel(std::mt19937& random, int obstacles, float width) {
    std::uniform_real_distribution<float> across(-4.5f, 4.5f);
    std::uniform_real_distribution<float> size(0.1f, width);
    std::uniform_int_distribution<int> step(0, kSteps - 1);
    std::uniform_int_distribution<int> length(1, 12);
    Level level{};
    for (int n = 0; n < obstacles; ++n) {
        const float minX = across(random);
        const float maxX = minX + size(random);
        const int from = step(random);
        const int to = std::min(kSteps, from + length(random));
        for (int i = from; i < to; ++i) {
            // The first and last steps of the run only near the car, as its margin reaches further.
            const bool alongside = i != from && i != to - 1;
            level[static_cast<std::size_t>(i)].push_back({minX, maxX, alongside});
        }
    }
    return level;
}

TEST(LanePlansTest, ChoosesTheLaneThePlainSearchChoosesOnRoadsOfEveryDensity) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-4.0f, 4.0f);
    std::uniform_real_distribution<float> gain(1.0f, 6.0f);
    struct Case {
        int obstacles;
        float width;
    };
    // From an empty road to one blocked across its whole width again and again.
    const Case cases[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.5f}, {4, 1.5f}, {8, 2.0f}, {16, 2.5f}, {40, 3.0f}, {80, 9.0f}};
    for (const Case& c : cases)
        for (int trial = 0; trial < 2000; ++trial) {
            const Level level = RandomLevel(random, c.obstacles, c.width);
            const std::array<float, kSteps> decay = Decay(gain(random));
            const float carX = x(random);
            const float wanted = trial % 3 == 0 ? carX : x(random);
            ASSERT_EQ(lanes::BestLane(level, decay, carX, wanted), PlainBestLane(level, decay, carX, wanted))
                << c.obstacles << " obstacles up to " << c.width << " wide, trial " << trial;
        }
}

TEST(LanePlansTest, AWallAtTheFirstStepAndAClearRoadBothLeaveTheCheapestLane) {
    // Nothing can be done about a hit at the first step: every plan ranks alike but for its cost.
    Level wall{};
    wall[1].push_back({-5.0f, 5.0f, true});
    const std::array<float, kSteps> decay = Decay(3.0f);
    EXPECT_EQ(lanes::BestLane(wall, decay, 1.0f, -2.0f), PlainBestLane(wall, decay, 1.0f, -2.0f));
    // A clear road: the lane the coin's pull and the car's move cost least, straight away
    // (-1.8: 0.2 off the coin and 2.8 of moving, against 0.1 and 3.1 for -2.1).
    const Level clear{};
    EXPECT_NEAR(lanes::BestLane(clear, decay, 1.0f, -2.0f), -1.8f, 1e-4f);
}

}  // namespace
}  // namespace zestrun::bot_test
