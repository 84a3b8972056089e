/*
 * Draws every random value from one shared 256-bit state. Seed fills its four words through
 * SplitMix, Next advances them, and the range and sphere functions map the raw bits. Each draw
 * moves the same sequence, so adding or reordering calls changes all later results for a given
 * seed.
 */
#include "engine/core/random.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::uint64_t seed = 0x5eed;
    std::uint64_t s[4] = {};
};

State& G() {
    static State state;
    return state;
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Next() {
    State& g = G();
    // An all-zero state would yield zeros forever; it also marks a generator not yet seeded, which
    // starts from the stored seed.
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) Random::Seed(g.seed);
    std::uint64_t* s = g.s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    State& g = G();
    g.seed = seed;
    std::uint64_t x = seed;
    for (auto& word : g.s) word = SplitMix(x);
}

std::uint64_t Random::seed() { return G().seed; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span of two ints can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For Range(3, 9) the span is 6: the top four 64-bit values are redrawn, and r % 6 = 4 gives
    // 7.
    std::uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    const auto bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Rounding of (max - min) can carry min + (max - min) * 1 an ulp past max.
    const float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Ordering the bounds lets Range(5, 2) work too, as clamp needs low <= high.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

// Points in the cube outside the ball are redrawn. About 52% are kept, so the number of draws used
// varies.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
