// Resizing the real window under Xvfb: after each new size the start menu's
// controls must lie inside the drawable (a control pushed off screen cannot
// be pressed on a phone of that shape) and still take a press at their
// centre (the layout follows the window, not only the drawing).
//
// The game runs through the real binary with a script: `resize W H` asks
// SDL for the size and waits for the X server to grant it, `bounds NAME`
// answers a control's rectangle in screen pixels. Skips with a message when
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/window_game.h"

namespace {

using testing_support::ProcessResult;

struct Size {
    int width;
    int height;
};

// Portrait phone shapes small and large, and a landscape one that squeezes the height.
constexpr Size kSizes[] = {{540, 960}, {800, 600}, {360, 640}, {1080, 1920}};
const char* const kMenuControls[] = {"Play", "OpenShopPanel", "OpenSettingsPanel", "OnShare", "OpenTermsAndCondition"};

class ResizeUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    // Tall enough that a 1080 x 1920 window fits whole: a window larger than
    // the screen is a different case (clipping).
    testing_support::WindowGame game_{"1280x2048x24"};
};

// Each answer line of the script as JSON; the test fails on a line that is not.
std::vector<nlohmann::json> Answers(const ProcessResult& run) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : run.lines()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

TEST_F(ResizeUnderXvfb, MenuControlsStayInsideTheWindowAndTakeAPressAtEverySize) {
    // Per size: the resize, the bounds of each control, the settings panel opened and closed by taps.
    // A new player's tutorial opens by itself two seconds into the menu; it is closed first, as a person would.
    std::string script = "frames 150\ntap CloseTutorial\nframes 60\n";
    for (const Size& s : kSizes) {
        script += "resize " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
        for (const char* name : kMenuControls) script += std::string("bounds ") + name + "\n";
        script +=
            "tap OpenSettingsPanel\nframes 60\nalpha SettingsPanel\ntap CloseSettingsPanel\nframes 60\nalpha "
            "SettingsPanel\n";
    }
    script += "tap Play\nframes 60\nget GameManager.isGameRunning\nquit\n";
    const ProcessResult run = game_.Run(script, {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<nlohmann::json> answers = Answers(run);
    const std::size_t perSize = 1 + std::size(kMenuControls) + 6;
    ASSERT_EQ(answers.size(), 3 + std::size(kSizes) * perSize + 4) << run.out;
    ASSERT_TRUE(answers[1]["ok"].get<bool>()) << "tap CloseTutorial: " << answers[1].dump();

    std::size_t at = 3;
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        const nlohmann::json drawable = answers[at++]["value"];
        ASSERT_TRUE(drawable.is_array()) << run.out;
        // No high-DPI scaling under Xvfb: the drawable is the window's size in pixels.
        EXPECT_EQ(drawable[0].get<double>(), s.width) << "the window was not resized";
        EXPECT_EQ(drawable[1].get<double>(), s.height);
        for (const char* name : kMenuControls) {
            const nlohmann::json v = answers[at++]["value"];
            ASSERT_TRUE(v.is_object()) << name << ": " << run.out;
            const auto r = v["rect"].get<std::vector<double>>();
            const auto screen = v["screen"].get<std::vector<double>>();
            EXPECT_EQ(screen[0], s.width) << "the layout uses the new size";
            EXPECT_EQ(screen[1], s.height);
            EXPECT_GT(r[2] - r[0], 8.0) << name << " has shrunk to nothing";
            EXPECT_GT(r[3] - r[1], 8.0) << name << " has shrunk to nothing";
            EXPECT_GE(r[0], 0.0) << name << " sticks out on the left";
            EXPECT_GE(r[1], 0.0) << name << " sticks out at the top";
            EXPECT_LE(r[2], s.width) << name << " sticks out on the right";
            EXPECT_LE(r[3], s.height) << name << " sticks out at the bottom";
        }
        EXPECT_TRUE(answers[at++]["ok"].get<bool>()) << "tap OpenSettingsPanel: " << answers[at - 1].dump();
        ++at;  // frames
        EXPECT_GT(answers[at++]["value"].get<double>(), 0.99) << "the settings panel has faded in";
        EXPECT_TRUE(answers[at++]["ok"].get<bool>()) << "tap CloseSettingsPanel: " << answers[at - 1].dump();
        ++at;  // frames
        EXPECT_LT(answers[at++]["value"].get<double>(), 0.01) << "the settings panel has faded out";
    }
    EXPECT_TRUE(answers[at++]["ok"].get<bool>()) << "tap Play after the last resize: " << answers[at - 1].dump();
    ++at;  // frames
    EXPECT_EQ(answers[at]["value"], true) << "Play started the run (0.6 s after the tap)";
}

}  // namespace
