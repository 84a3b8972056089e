// Random: ranges, ends, repeatability and the unit ball.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

namespace coretest {
namespace {

using engine::Random;

// Checks the random generator by drawing many values from fixed seeds, so a failure can be
// repeated. Integer ranges leave out their upper end, while float ranges include both ends. Range
// tests bound each draw and, where it matters, also confirm that the ends or all values really
// occur, since a generator stuck on one value would pass the bounds alone.
struct IntCase {
    int min;
    int max;  // exclusive
};

// GoogleTest finds this through the type's namespace and uses it to show the case in failure
// messages.
void PrintTo(const IntCase& c, std::ostream* os) { *os << "[" << c.min << ", " << c.max << ")"; }

class RandomIntRange : public ::testing::TestWithParam<IntCase> {};

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 2}, IntCase{-3, 3}, IntCase{10, 13},
                                           IntCase{-5, -4}, IntCase{0, 16}));

TEST_P(RandomIntRange, CoversMinToMaxAndNeverReturnsMax) {
    const IntCase c = GetParam();
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(c.min, c.max);
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.max);
        seen.insert(v);
    }
    // With all draws inside the range, a set as large as the range means no value is missing: [-3,
    // 3) must give 6 distinct values.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value turns up";
}

TEST(RandomInt, EmptyRangeGivesMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomInt, WidestRangeStaysInRange) {
    Random::Seed(1);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in an int, so this exercises a range whose size
        // overflows when computed as int.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

struct FloatCase {
    float min;
    float max;
};

void PrintTo(const FloatCase& c, std::ostream* os) { *os << "[" << c.min << ", " << c.max << "]"; }

class RandomFloatRange : public ::testing::TestWithParam<FloatCase> {};

// Equal ends must return exactly 3. Near one million floats lie 0.0625 apart, so the last range
// holds just 9 values and rounding could easily step past an end.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         ::testing::Values(FloatCase{0.0f, 1.0f}, FloatCase{-1.0f, 1.0f}, FloatCase{3.0f, 3.0f},
                                           FloatCase{-82.9911575f, 65.9206696f}, FloatCase{1e6f, 1e6f + 0.5f}));

TEST_P(RandomFloatRange, StaysWithinBothEnds) {
    const FloatCase c = GetParam();
    Random::Seed(3);
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Range(c.min, c.max);
        ASSERT_GE(v, c.min);
        ASSERT_LE(v, c.max);
    }
}

// Each end comes up about once in 2^24 draws, so this looks at some tens of
// millions. The range is one where min + (max - min) rounds above max.
TEST(RandomFloat, BothEndsAreReachedExactlyAndNeverPassed) {
    const float min = -82.9911575f;
    const float max = 65.9206696f;
    Random::Seed(11);
    bool sawMin = false;
    bool sawMax = false;
    // The cap allows about 24 expected hits for each end (400 million / 2^24), and the loop stops
    // as soon as both were seen.
    for (std::int64_t i = 0; i < 400'000'000 && !(sawMin && sawMax); ++i) {
        const float v = Random::Range(min, max);
        ASSERT_LE(v, max) << "after " << i << " draws";
        ASSERT_GE(v, min) << "after " << i << " draws";
        sawMin |= v == min;
        sawMax |= v == max;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(RandomSeed, SameSeedGivesTheSameSequence) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> values;
        // Alternates integer and float draws, so the seed must fix the sequence across both kinds.
        for (int i = 0; i < 32; ++i) values.push_back(i % 2 ? Random::value() : float(Random::Range(0, 1000)));
        return values;
    };
    const std::vector<float> first = draw(7);
    // The seed reads back as 7 even after 32 draws have advanced the generator.
    EXPECT_EQ(Random::seed(), 7u);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}

TEST(RandomSphere, PointsFillTheUnitBall) {
    Random::Seed(5);
    constexpr int kCount = 20000;
    std::set<int> octants;
    engine::Vector3 sum{};
    int nearSurface = 0;
    for (int i = 0; i < kCount; ++i) {
        const engine::Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // Packs the three signs into a number from 0 to 7: (-0.5, 0.2, -0.1) gives 1 | 0 | 4 = 5.
        octants.insert((p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2);
        // Compares squares, 0.81 being 0.9 squared, which avoids a square root.
        nearSurface += p.sqrMagnitude() > 0.81f;
        sum += p;
    }
    EXPECT_EQ(octants.size(), 8u);
    // An even spread puts about 5420 points out there, well above the bound of 4000; radii drawn
    // evenly from 0 to 1 would give about 2000 and fail.
    EXPECT_GT(nearSurface, kCount / 5) << "27% of the ball's volume lies beyond 0.9";
    EXPECT_LT((sum / kCount).magnitude(), 0.05f);
}

}  // namespace
}  // namespace coretest
