/*
 * Computes the coin's pixels from formulas and stores them in engine::Pictures under the coin's
 * name. RegisterCoinSprite walks a square picture and asks CoinAt for the colour at the middle of
 * each pixel. CoinAt blends its colour bands with SmoothStep, so their borders are soft, and Byte
 * turns each channel into 0 to 255.
 */
#include "app/coin_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/picture.h"

namespace zestrun {
namespace {

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The coin at one point: x and y from the centre, in pixels, y down; `half` the radius. Alpha in `a`.
engine::Color CoinAt(float x, float y, float half) {
    const float r = std::sqrt(x * x + y * y) / half;
    const engine::Color deep{1.0f, 0.80f, 0.18f, 1}, light{1.0f, 0.93f, 0.55f, 1}, rim{0.86f, 0.55f, 0.05f, 1};
    // y grows downwards, so the minus sign lightens the top: with half 32, y = -16 is already
    // fully light and y = 16 fully deep.
    const engine::Color gold = engine::Color::Lerp(deep, light, std::clamp(0.5f - y / half, 0.0f, 1.0f));
    const float ring = SmoothStep(0.66f, 0.70f, r) * (1.0f - SmoothStep(0.78f, 0.82f, r));
    engine::Color c = engine::Color::Lerp(gold, rim, std::max(ring, SmoothStep(0.88f, 0.92f, r)));
    // With half 32, a point 31.5 pixels from the centre gets (1 - 31.5 / 32) * 32 = 0.5.
    c.a = std::clamp((1.0f - r) * half, 0.0f, 1.0f);  // one pixel soft at the edge
    return c;
}

}  // namespace

void RegisterCoinSprite() {
    constexpr int n = kCoinSpritePixels;
    constexpr float half = n * 0.5f;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            // The added 0.5 keeps the coin symmetrical: column 0 gives x = -31.5 and column 63
            // gives 31.5.
            const engine::Color c = CoinAt(column + 0.5f - half, row + 0.5f - half, half);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * n + column) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    engine::Pictures::Set(kCoinSprite, n, n, std::move(rgba));
}

}  // namespace zestrun
