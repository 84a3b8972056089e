// The shop screen in the real window under Xvfb: the thumbnails rendered
// from the car models on the list's buttons, the turning 3D preview in the
// showroom, and the tints of the buttons, checked by pixel statistics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/window_game.h"

namespace {

using testing_support::ProcessResult;
using PixelTest = testing_support::PixelTest;

using Shot = testing_support::Screenshot;

bool Cyan(int r, int g, int b) { return r < 40 && g > 220 && b > 220; }
bool Grey(int r, int g, int b) { return std::abs(r - 128) < 6 && std::abs(g - 128) < 6 && std::abs(b - 128) < 6; }
bool White(int r, int g, int b) { return r > 245 && g > 245 && b > 245; }

// The list's buttons in the default 540 x 960 window: three to a row, two rows.
struct Region {
    double x0, y0, x1, y1;
};
Region CarButton(int i) {
    const double left[] = {0.06, 0.365, 0.672};
    const double top[] = {0.56, 0.716};
    return {left[i % 3], top[i / 3], left[i % 3] + 0.27, top[i / 3] + 0.135};
}

TEST(ShopWindowUnderXvfb, ThumbnailsOnTheButtonsAndTheTurningPreview) {
    testing_support::WindowGame game;
    ZESTRUN_START_XVFB(game);
    const auto shot = [&](const char* name) { return game.ShotLine(name); };
    const ProcessResult run = game.Run(
        "frames 3\n"
        "tap OpenShopPanel\n"
        "frames 20\n"
        "get GameManager.PlayerMaterial\n" +
            shot("shop.png") + "frames 40\n" + shot("turned.png") +
            "tap CarButton2\n"
            "frames 5\n" +
            shot("comet.png") + "quit\n",
        {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    // The player material's colour: the one answer that is a colour.
    nlohmann::json paint;
    std::istringstream answers(run.out);
    for (std::string line; std::getline(answers, line);) {
        const nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
        if (answer.is_object() && answer.contains("value") && answer["value"].is_array()) paint = answer["value"];
    }
    ASSERT_TRUE(paint.is_array() && paint.size() == 4) << run.out;
    const PixelTest car = testing_support::Lit(paint, 0.6f);

    Shot shop, turned, comet;
    ASSERT_TRUE(game.Load("shop.png", shop));
    ASSERT_TRUE(game.Load("turned.png", turned));
    ASSERT_TRUE(game.Load("comet.png", comet));

    // The showroom: the car in use in the player's colour, on a white plinth, turning between the two shots.
    EXPECT_GT(shop.Share(0.2, 0.2, 0.8, 0.4, car), 0.08) << "the preview, paint " << paint.dump();
    EXPECT_GT(shop.Share(0.2, 0.3, 0.8, 0.42, White), 0.1) << "the plinth";
    EXPECT_GT(turned.Changed(shop, 0.2, 0.18, 0.8, 0.4), 0.03) << "the stand turns the car";

    // Every button shows its car's thumbnail, painted like the cars; the car in use is picked (cyan), the
    // locked cars are grey.
    for (int i = 0; i < 6; ++i) {
        const Region r = CarButton(i);
        EXPECT_GT(shop.Share(r.x0, r.y0, r.x1, r.y1, car), 0.02) << "thumbnail " << i;
        EXPECT_GT(shop.Share(r.x0, r.y0, r.x1, r.y1, i == 0 ? Cyan : Grey), 0.3) << "tint " << i;
    }
    // Tapping another car moves the pick and changes the preview.
    const Region first = CarButton(0), third = CarButton(2);
    EXPECT_GT(comet.Share(third.x0, third.y0, third.x1, third.y1, Cyan), 0.3);
    EXPECT_GT(comet.Share(first.x0, first.y0, first.x1, first.y1, White), 0.3);
    EXPECT_GT(comet.Changed(turned, 0.2, 0.18, 0.8, 0.4), 0.05) << "another car in the showroom";
}

}  // namespace
