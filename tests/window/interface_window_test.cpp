// The interface in the real window under Xvfb, at a portrait phone's shape
// and a landscape desktop's: the start menu, the settings, the shop and the
// level-complete popup are written as screenshots and checked by pixel
// statistics where the layout puts each part. The layout keeps a portrait
// column 1080 units wide and 1920 high, centred in a landscape window, so
// the same places are looked up at both shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/window_game.h"

namespace {

using testing_support::ProcessResult;
using Picture = testing_support::Screenshot;
using PixelTest = testing_support::PixelTest;

// The faces of the interface, as drawn (flat colours, give or take blending at edges).
bool Amber(int r, int g, int b) { return r > 225 && g > 150 && g < 215 && b < 70; }
bool Teal(int r, int g, int b) { return r < 45 && g > 95 && g < 140 && b > 120 && b < 170; }
bool Green(int r, int g, int b) { return r < 55 && g > 100 && g < 155 && b > 35 && b < 90; }
bool Red(int r, int g, int b) { return r > 170 && g < 75 && b > 45 && b < 105; }
bool Card(int r, int g, int b) { return r > 240 && g > 240 && b > 245; }
bool Ink(int r, int g, int b) { return r < 70 && g < 70 && b < 90; }
bool Gold(int r, int g, int b) { return r > 200 && g > 130 && b < 120 && r - b > 120; }
bool NotCard(int r, int g, int b) { return !Card(r, g, b); }

struct Size {
    const char* name;
    int width, height;
};
void PrintTo(const Size& s, std::ostream* out) { *out << s.name << " " << s.width << "x" << s.height; }

class InterfaceWindowTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    // A part of the portrait column: its centre `x` units from the column's middle and `y` units from the
    // top, its size in units; as fractions of the picture.
    struct Region {
        double x0, y0, x1, y1;
    };
    Region At(float x, float y, float width, float height) const {
        const Size s = GetParam();
        const double scale = std::min(s.width / 1080.0, s.height / 1920.0);
        const double cx = s.width / 2.0 + x * scale, cy = y * scale;
        return {(cx - width * scale / 2) / s.width, (cy - height * scale / 2) / s.height,
                (cx + width * scale / 2) / s.width, (cy + height * scale / 2) / s.height};
    }
    static double Share(const Picture& p, const Region& r, const PixelTest& test) {
        return p.Share(r.x0, r.y0, r.x1, r.y1, test);
    }

    testing_support::WindowGame game_;
};

TEST_P(InterfaceWindowTest, TheMenuTheSettingsTheShopAndTheLevelCompletePopup) {
    const Size size = GetParam();
    const auto shot = [&](const char* name) { return game_.ShotLine(name); };
    const ProcessResult run = game_.Run(
        "frames 20\n" + shot("menu.png") + "tap OpenSettingsPanel\nwait 0.8\n" + shot("settings.png") +
            "tap CloseSettingsPanel\nuntil 5 alpha TutorialPanel = 1\ntap CloseTutorial\nwait 0.5\n"
            "tap OpenShopPanel\nwait 1\n" +
            shot("shop.png") +
            "tap CloseShopPanel\ntap Play\nautoplay run\n"
            "until 120 alpha LevelCompletedPanel = 1\nwait 1.2\n" +
            shot("done.png") + "quit\n",
        {"--seed", "3", "--ads", "offline", "--size", std::to_string(size.width) + "x" + std::to_string(size.height)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("\"ok\":false"), std::string::npos) << run.out;
    Picture menu, settings, shop, done;
    ASSERT_TRUE(game_.Load("menu.png", menu));
    ASSERT_TRUE(game_.Load("settings.png", settings));
    ASSERT_TRUE(game_.Load("shop.png", shop));
    ASSERT_TRUE(game_.Load("done.png", done));
    EXPECT_EQ(menu.width, size.width);
    EXPECT_EQ(menu.height, size.height);

    // The start menu: PLAY in amber with its dark caption, the four teal tiles, the outlined title.
    EXPECT_GT(Share(menu, At(0, 1320, 560, 150), Amber), 0.5) << "the Play button";
    EXPECT_GT(Share(menu, At(40, 1320, 200, 70), Ink), 0.1) << "its caption";
    for (const float x : {-384.0f, -128.0f, 128.0f, 384.0f})
        EXPECT_GT(Share(menu, At(x, 1620, 200, 180), Teal), 0.5) << "the tile at " << x;
    EXPECT_GT(Share(menu, At(0, 440, 800, 140), Ink), 0.08) << "the title's outline";

    // The settings (five rows, the card centred): the card, the vibration switch on (green), the red CLOSE.
    EXPECT_GT(Share(settings, At(0, 460, 860, 60), Card), 0.9) << "the card's top";
    EXPECT_GT(Share(settings, At(300, 920, 180, 90), Green), 0.4) << "the vibration switch, on";
    EXPECT_GT(Share(settings, At(0, 1545, 400, 120), Red), 0.5) << "CLOSE";

    // The shop: the light screen, the car pictures in their list, the red BACK at the foot.
    EXPECT_GT(Share(shop, At(0, 30, 1000, 40), Card), 0.9);
    EXPECT_GT(Share(shop, At(0, 1355, 900, 520), NotCard), 0.3) << "the car buttons";
    EXPECT_GT(Share(shop, At(0, 1770, 420, 120), Red), 0.5) << "BACK";

    // Level complete: the card, the reward's coin, the green NEXT (no doubling offer without a network, so the
    // card ends 170 units sooner).
    EXPECT_GT(Share(done, At(0, 470, 860, 40), Card), 0.9) << "the card's top";
    EXPECT_GT(Share(done, At(0, 810, 500, 110), Gold), 0.03) << "the reward's coin";
    EXPECT_GT(Share(done, At(0, 1190, 460, 130), Green), 0.5) << "NEXT, risen with the card's foot";
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterfaceWindowTest,
                         ::testing::Values(Size{"portrait", 540, 960}, Size{"landscape", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
