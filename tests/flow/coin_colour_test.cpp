// Coins are gold in every theme, and no theme gives the car (and with it the
// blocks it may bump) a colour a player could take for a coin's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/assets/color_themes.h"
#include "game/level/road_builder.h"

namespace zestrun {
namespace {

// Apart by hue, or by brightness when one of them has hardly any hue.
bool LooksLikeCoin(engine::Color c, engine::Color coin) {
    const auto hue = [](engine::Color k) {
        const float hi = std::max({k.r, k.g, k.b}), lo = std::min({k.r, k.g, k.b});
        if (hi - lo < 1e-4f) return -1.0f;
        float h = hi == k.r   ? (k.g - k.b) / (hi - lo)
                  : hi == k.g ? 2.0f + (k.b - k.r) / (hi - lo)
                              : 4.0f + (k.r - k.g) / (hi - lo);
        return std::fmod(h * 60.0f + 360.0f, 360.0f);
    };
    const float a = hue(c), b = hue(coin);
    const float saturation = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    if (a < 0.0f || saturation < 0.25f) return false;
    const float apart = std::min(std::fabs(a - b), 360.0f - std::fabs(a - b));
    return apart < 22.0f && std::max({c.r, c.g, c.b}) > 0.7f;
}

TEST(CoinColour, NoThemeDrawsTheCarInTheCoinsGold) {
    ColorThemes themes;
    std::string error;
    ASSERT_TRUE(LoadColorThemes(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "themes.json", themes, error)) << error;
    const engine::Color gold = GoldCoin()->color;
    auto rows = themes.combinations;
    rows.push_back(themes.test);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::Color car = themes.palette[static_cast<std::size_t>(rows[i].x)];
        EXPECT_FALSE(LooksLikeCoin(car, gold))
            << (i + 1 == rows.size() ? std::string("the test row") : "row " + std::to_string(i))
            << ": the car's colour " << car.r * 255 << ", " << car.g * 255 << ", " << car.b * 255;
    }
    EXPECT_TRUE(LooksLikeCoin(engine::Color::FromBytes(255, 214, 10), gold)) << "the test itself tells gold";
}

}  // namespace
}  // namespace zestrun
