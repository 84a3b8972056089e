// Colour-blind mode in the real window: switched on in the settings, the car
// wears stripes, bands of a darker and a lighter shade across its paint that
// the same car without the mode does not show; the focus ring is drawn round
// the focused control once a key has moved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/window_game.h"

namespace {

using testing_support::Lit;
using Picture = testing_support::Screenshot;

// Sharp steps of luminance between neighbours along each row of the
// region: a plain car crosses a handful of edges (its outline, the roof), a
// striped one also every band.
int BrightnessSteps(const Picture& p, double x0, double y0, double x1, double y1) {
    constexpr int kStep = 40;  // of 255 in luminance
    int steps = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y) {
        int last = -1;
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const std::size_t i = static_cast<std::size_t>((y * p.width + x) * 4);
            const int now = (299 * p.rgba[i] + 587 * p.rgba[i + 1] + 114 * p.rgba[i + 2]) / 1000;
            if (last >= 0 && std::abs(now - last) > kStep) ++steps;
            last = now;
        }
    }
    return steps;
}

bool Ring(int r, int g, int b) {
    return r > 235 && g > 205 && g < 230 && b < 60;
}  // the ring's yellow, not Play's amber

TEST(ColourBlindWindow, TheCarWearsStripesOnlyWithTheModeOn) {
    testing_support::WindowGame game;
    ZESTRUN_START_XVFB(game);
    const auto shot = [&](const char* name) { return game.ShotLine(name); };
    const testing_support::ProcessResult run = game.Run(
        "wait 2.5\n"
        "tap CloseTutorial\n"
        "wait 1\n"
        "get GameManager.PlayerMaterial\n" +
            shot("plain.png") +
            "tap OpenSettingsPanel\n"
            "wait 1\n"
            "tap ToggleColourBlind\n"
            "tap CloseSettingsPanel\n"
            "wait 1\n"
            "key Tab\n" +
            shot("striped.png") + "quit\n",
        {"--seed", "3", "--ads", "offline"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const nlohmann::json paint = nlohmann::json::parse(run.lines().at(3))["value"];
    ASSERT_TRUE(paint.is_array()) << run.out;

    Picture plain, striped;
    ASSERT_TRUE(game.Load("plain.png", plain));
    ASSERT_TRUE(game.Load("striped.png", striped));
    // The car on the start menu, in the middle of the screen.
    const double x0 = 0.46, y0 = 0.4, x1 = 0.54, y1 = 0.47;  // inside its body
    const auto car = Lit(paint, 0.6f);
    const int plainSteps = BrightnessSteps(plain, x0, y0, x1, y1);
    const int stripedSteps = BrightnessSteps(striped, x0, y0, x1, y1);
    EXPECT_GT(plain.Share(x0, y0, x1, y1, car), 0.3) << "the plain car in " << paint.dump();
    EXPECT_GT(striped.Share(x0, y0, x1, y1, car), 0.1) << "the stripes leave bands of the paint";
    EXPECT_GT(stripedSteps, 5 * plainSteps + 60) << plainSteps << " steps plain, " << stripedSteps << " striped";

    // Tab showed the ring round Play, the start menu's first focus.
    EXPECT_GT(striped.Share(0.15, 0.6, 0.85, 0.78, Ring), 0.01);
    EXPECT_LT(plain.Share(0.15, 0.6, 0.85, 0.78, Ring), 0.001);
}

}  // namespace
