// The prompts as a player sees them: the game in a real window under Xvfb,
// its remote configuration served over loopback, screenshots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "remote/pictures.h"
#include "remote/test_server.h"
#include "support/window_game.h"

namespace zestrun::remote_test {
namespace {

using Json = nlohmann::json;

constexpr std::uint8_t kNewsColour[4] = {30, 160, 60, 255};

// The share of a screenshot's pixels, in the region given as fractions of its size, within 12 of `rgb`.
double ShareNear(const std::filesystem::path& file, double x0, double y0, double x1, double y1, const int rgb[3]) {
    testing_support::Screenshot shot;
    if (!testing_support::Screenshot::Load(file, shot)) return -1.0;
    return shot.Share(x0, y0, x1, y1, [rgb](int r, int g, int b) {
        return std::abs(r - rgb[0]) <= 12 && std::abs(g - rgb[1]) <= 12 && std::abs(b - rgb[2]) <= 12;
    });
}

class PromptsInTheWindow : public ::testing::Test {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    // Runs the window on a fresh data folder with the served configuration; the console's answers.
    testing_support::ProcessResult Run(const Json& config, const std::string& script) {
        server_.Serve("/config.json", Body(config.dump()));
        std::filesystem::remove_all(game_.Path("data"));
        return game_.Run("remote wait 10\nframes 5\n" + script + "quit\n",
                         {"--seed", "3", "--remote-config", server_.Url("/config.json")});
    }
    std::filesystem::path Shot(const std::string& name) const { return game_.Path(name); }

    testing_support::WindowGame game_{"720x1280x24"};
    TestServer server_;
};

TEST_F(PromptsInTheWindow, TheNewsPictureShowsAndGoesWithItsButton) {
    server_.Serve("/news.png", Body(PngBytes(64, 64, game_.dir().path(), kNewsColour), 200, "image/png"));
    const auto run = Run({{"Show_News", true}, {"News_Image_URL", server_.Url("/news.png")}},
                         game_.ShotLine("news.png") + "tap _newsActionBtn\nframes 3\n" + game_.ShotLine("after.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const int green[3] = {kNewsColour[0], kNewsColour[1], kNewsColour[2]};
    // A square picture in its square frame fills the middle of the screen.
    EXPECT_GT(ShareNear(Shot("news.png"), 0.35, 0.4, 0.65, 0.55, green), 0.95);
    EXPECT_LT(ShareNear(Shot("after.png"), 0.35, 0.4, 0.65, 0.55, green), 0.01);
}

TEST_F(PromptsInTheWindow, TheForcedPromptIsDrawnOverThePopups) {
    // The back key opens the quit popup in the middle of the screen: the prompt's card still covers it.
    const auto run =
        Run({{"Minimum_Version", 1000}}, "key Escape\nframes 30\nalpha QuitPanel\n" + game_.ShotLine("forced.png"));
    ASSERT_NE(run.out.find("\"prompt\":\"forced\""), std::string::npos) << run.out << run.err;
    ASSERT_NE(run.out.find("{\"ok\":true,\"value\":1.0}"), std::string::npos) << "the quit popup is open: " << run.out;
    // Between the prompt's title and its message, where the quit popup's title would show through.
    const int card[3] = {250, 250, 255};
    EXPECT_GT(ShareNear(Shot("forced.png"), 0.2, 0.37, 0.8, 0.42, card), 0.95);
}

}  // namespace
}  // namespace zestrun::remote_test
