// The real window under Xvfb: the game opens its window and GL context,
// runs a scripted start (the start menu, Play, a few seconds of driving,
// the tutorial popup, a crash) and writes screenshots, which are checked by
// pixel statistics for what a player must see: the road, the car in its
// colour, the Play button with its caption, and an open popup's panel.
//
// Each test starts its own X server (Xvfb on a free display number) and skips
// with a message when Xvfb is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/window_game.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

using PixelTest = testing_support::PixelTest;
using Picture = testing_support::Screenshot;
using testing_support::Lit;

// The clear colour itself, give or take rounding.
PixelTest Exactly(const nlohmann::json& c) {
    return [=](int r, int g, int b) {
        const int got[3] = {r, g, b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(static_cast<int>(std::lround(c[i].get<float>() * 255.0f)) - got[i]) > 3) return false;
        return true;
    };
}
// The Play button's amber.
bool Amber(int r, int g, int b) { return r > 225 && g > 150 && g < 215 && b < 70; }
bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool Ink(int r, int g, int b) { return r < 70 && g < 70 && b < 90; }  // the dark captions on light faces

class WindowUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    ProcessResult RunScript(const std::string& script, const std::string& ads = "online") {
        return game_.Run(script, {"--seed", "3", "--ads", ads});
    }
    std::string Shot(const char* name) const { return game_.ShotLine(name); }

    testing_support::WindowGame game_;
};

TEST_F(WindowUnderXvfb, TheStartMenuOverTheRoadThenDrivingThenThePopup) {
    // No ad network: the game-over popup offers no continue video, so its REPLAY button shows at once.
    const ProcessResult run = RunScript(
        "frames 20\n"
        "get GameManager.RoadMaterial\n"
        "get Camera.backgroundColor\n"
        "get GameManager.PlayerMaterial\n" +
            Shot("menu.png") +   //
            "frames 130\n" +     // a new player's tutorial opens by itself over the menu
            Shot("popup.png") +  //
            "tap CloseTutorial\n"
            "frames 20\n"
            "tap Play\n"
            "frames 90\n" +
            Shot("drive.png") +  //
            "drawstats\n"
            "autoplay crash\n"
            "until 60 get GameManager.isGameover = true\n"
            "frames 90\n" +
            Shot("gameover.png") + "quit\n",
        "offline");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> answers = run.lines();
    ASSERT_GE(answers.size(), 13u) << run.out;
    const auto value = [&](std::size_t i) { return nlohmann::json::parse(answers[i])["value"]; };
    const nlohmann::json roadColour = value(1), clearColour = value(2), carColour = value(3);
    for (const nlohmann::json& c : {roadColour, clearColour, carColour})
        ASSERT_TRUE(c.is_array() && c.size() == 4) << run.out;
    const PixelTest road = Lit(roadColour), car = Lit(carColour), background = Exactly(clearColour);

    Picture menu, drive, popup, gameOver;
    ASSERT_TRUE(game_.Load("menu.png", menu));
    ASSERT_TRUE(game_.Load("drive.png", drive));
    ASSERT_TRUE(game_.Load("popup.png", popup));
    ASSERT_TRUE(game_.Load("gameover.png", gameOver));
    EXPECT_EQ(menu.width, 540) << "the default window is 540 x 960 points";
    EXPECT_EQ(menu.height, 960);

    // The road runs up the middle of the screen in its theme colour, grass beside it (never the road's colour,
    // nor the bare clear colour: the landscape reaches the horizon).
    EXPECT_GT(menu.Share(0.3, 0.25, 0.7, 0.3, road), 0.7) << "road " << roadColour.dump();
    EXPECT_LT(menu.Share(0.0, 0.25, 0.04, 0.3, road), 0.05) << "road " << roadColour.dump();
    EXPECT_LT(menu.Share(0.0, 0.25, 0.04, 0.3, background), 0.2) << "background " << clearColour.dump();
    // The car sits on it in the player's colour, and nowhere else is that colour.
    EXPECT_GT(menu.Share(0.38, 0.3, 0.62, 0.52, car), 0.04) << "car " << carColour.dump();
    // The start menu: the amber Play button, its dark caption inside it.
    EXPECT_GT(menu.Share(0.2, 0.6, 0.8, 0.78, Amber), 0.25);
    EXPECT_GT(menu.Share(0.45, 0.665, 0.62, 0.71, Ink), 0.08) << "the PLAY caption";

    // Driving: the menu has gone (below the level's row at the top, whose disc is amber), the road and the car
    // are still there.
    EXPECT_LT(drive.Share(0.0, 0.16, 1.0, 1.0, Amber), 0.005);
    // The car sits in the lower third, the road ahead of it up the screen, nothing of its colour behind it.
    EXPECT_GT(drive.Share(0.3, 0.35, 0.7, 0.55, road), 0.6);
    EXPECT_GT(drive.Share(0.38, 0.667, 0.62, 0.8, car), 0.04);
    EXPECT_LT(drive.Share(0.0, 0.85, 1.0, 1.0, car), 0.01);
    // The level is drawn batched: a few draws for the scores of shapes in view (those behind the camera or
    // past the fog are not drawn) and the whole interface.
    const nlohmann::json draws = value(12);
    EXPECT_GT(draws["meshInstances"].get<int>(), 25) << draws.dump();
    EXPECT_LT(draws["drawCalls"].get<int>(), 30) << draws.dump();

    // The tutorial popup over the menu: a light panel over a dimmed scene.
    EXPECT_GT(popup.Share(0.2, 0.45, 0.8, 0.5, White), 0.6) << "the panel";
    EXPECT_LT(popup.Share(0.3, 0.85, 0.7, 0.95, road), 0.1) << "the road below it is dimmed";

    // After the crash: the game-over popup, its panel and the amber REPLAY button, over the road, which is
    // dimmed less than under other popups so that the wreck shows through: darker than lit, not gone.
    EXPECT_GT(gameOver.Share(0.2, 0.48, 0.8, 0.52, White), 0.6) << "the panel";
    EXPECT_GT(gameOver.Share(0.3, 0.54, 0.7, 0.61, Amber), 0.4) << "the REPLAY button";
    const PixelTest dimmedRoad = [shown = Lit(roadColour, 0.3), lit = Lit(roadColour, 0.85)](int r, int g, int b) {
        return shown(r, g, b) && !lit(r, g, b);
    };
    EXPECT_GT(gameOver.Share(0.3, 0.85, 0.7, 0.95, dimmedRoad), 0.6) << "the road below it is dimmed, yet shows";
}

// Sharing on a desktop: the window's own chooser under the game's title, over the start menu, with the text to
// copy; Copy and the back key both close it, and the back key then does not reach the game (no quit popup).
TEST_F(WindowUnderXvfb, ShareOpensTheChooserWhichCopiesAndCloses) {
    const ProcessResult run = RunScript(
        "frames 20\n"
        "tap OnShare\n"
        "frames 3\n"
        "text ShareTitle\n" +
        Shot("share.png") +
        "tap ShareCopy\n"
        "frames 3\n"
        "active ShareChooser\n"
        "log\n"
        "tap OnShare\n"
        "frames 3\n"
        "key Escape\n"
        "frames 3\n"
        "active ShareChooser\n"
        "alpha QuitPanel\n"
        "quit\n");
    const std::vector<std::string> answers = run.lines();
    ASSERT_GE(answers.size(), 15u) << run.out << run.err;
    const auto reply = [&](std::size_t i) { return nlohmann::json::parse(answers[i]); };
    EXPECT_EQ(reply(3)["value"], "Select sharing app") << answers[3];
    EXPECT_FALSE(reply(7)["ok"].get<bool>()) << "Copy closed the chooser: " << answers[7];
    EXPECT_NE(answers[8].find("the shared text is on the clipboard"), std::string::npos) << answers[8];
    EXPECT_FALSE(reply(13)["ok"].get<bool>()) << "the back key closed the chooser: " << answers[13];
    EXPECT_EQ(reply(14)["value"], 0.0) << "and did not reach the game's quit popup: " << answers[14];

    Picture share;
    ASSERT_TRUE(game_.Load("share.png", share));
    EXPECT_GT(share.Share(0.1, 0.84, 0.9, 0.87, White), 0.6) << "the sheet's light panel";
    EXPECT_LT(share.Share(0.2, 0.6, 0.8, 0.65, Amber), 0.05) << "the Play button is dimmed behind it";
}

TEST_F(WindowUnderXvfb, TheContinueVideoCoversTheScreenWithItsCountdownAndCloseControl) {
    // A new player: the tutorial opens by itself 2 s in and is closed before play.
    const ProcessResult run = RunScript(
        "until 10 get FacebookAds.isLoadedSkip = true\n"
        "until 5 alpha TutorialPanel = 1\n"
        "tap CloseTutorial\n"
        "frames 30\n"
        "autoplay crash\n"
        "until 60 get GameManager.isGameover = true\n"
        "autoplay off\n"
        "frames 40\n"
        "tap ContinueBtn\n"
        "frames 90\n"
        "text AdCountdown\n" +
        Shot("video.png") +
        "ad watch\n"
        "frames 5\n"
        "get GameManager.isGameRunning\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> answers = run.lines();
    ASSERT_GE(answers.size(), 15u) << run.out;
    EXPECT_EQ(nlohmann::json::parse(answers[10])["value"], "Reward in 14 s") << "1.5 s of the 15 have played";
    EXPECT_EQ(nlohmann::json::parse(answers[14])["value"], true) << "the reward continued the run";

    Picture video;
    ASSERT_TRUE(game_.Load("video.png", video));
    const PixelTest backdrop = [](int r, int g, int b) { return r < 20 && g < 22 && b < 30; };
    const PixelTest card = [](int r, int g, int b) {
        return std::abs(r - 40) < 6 && std::abs(g - 46) < 6 && std::abs(b - 72) < 6;
    };
    const PixelTest teal = [](int r, int g, int b) { return r < 45 && g > 95 && g < 140 && b > 120 && b < 170; };
    EXPECT_GT(video.Share(0.0, 0.85, 1.0, 0.95, backdrop), 0.9) << "nothing of the game shows below the card";
    EXPECT_GT(video.Share(0.2, 0.25, 0.8, 0.3, card), 0.8) << "the card";
    EXPECT_GT(video.Share(0.3, 0.68, 0.7, 0.72, teal), 0.5) << "the LEARN MORE control";
    EXPECT_GT(video.Share(0.75, 0.02, 0.95, 0.06, [](int r, int g, int b) { return r > 80 && r < 100 && b > 110; }),
              0.3)
        << "the CLOSE control, top right";
}

TEST_F(WindowUnderXvfb, AChosenSizeIsTheWindowSize) {
    const ProcessResult run = game_.Run(game_.ShotAfterStart("size.png"), {"--size", "400x700"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture p;
    ASSERT_TRUE(game_.Load("size.png", p));
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 700);
    EXPECT_GT(p.Share(0.2, 0.6, 0.8, 0.78, Amber), 0.15) << "the layout follows the window";
}

// Where no OpenGL ES 3.0 context can be had the game draws through desktop GL 3.3 core; ZESTRUN_GL=core takes
// that path on a machine that has both.
TEST_F(WindowUnderXvfb, TheDesktopGlFallbackDrawsTheSameMenu) {
    const ProcessResult run = game_.Run("frames 3\nlog\n" + Shot("core.png") + "quit\n", {}, {"ZESTRUN_GL=core"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Core Profile"), std::string::npos) << run.out;
    Picture p;
    ASSERT_TRUE(game_.Load("core.png", p));
    EXPECT_GT(p.Share(0.2, 0.6, 0.8, 0.78, Amber), 0.25) << "the Play button";
    EXPECT_GT(p.Share(0.45, 0.665, 0.62, 0.71, Ink), 0.08) << "its caption, drawn through the text textures";
}

TEST_F(WindowUnderXvfb, FullscreenFillsTheScreen) {
    const ProcessResult run = game_.Run(game_.ShotAfterStart("full.png"), {"--fullscreen"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture p;
    ASSERT_TRUE(game_.Load("full.png", p));
    EXPECT_EQ(p.width, 1280) << "the X screen is 1280 x 1024";
    EXPECT_EQ(p.height, 1024);
    // Drawn over the whole screen, not the first window size in a corner of it: the far corner shows the game.
    const auto unlit = [](int r, int g, int b) { return r < 8 && g < 8 && b < 8; };
    EXPECT_LT(p.Share(0.6, 0.0, 1.0, 0.4, unlit), 0.2) << "the top right is drawn";
    EXPECT_GT(p.Share(0.4, 0.65, 0.6, 0.72, Amber), 0.3) << "PLAY in the middle of the screen";
}

// The game as a person starts it: no script, the real clock, keys from the X server.
TEST_F(WindowUnderXvfb, PlaysOnTheRealClockTakesF12AndQuitsWhenAskedToClose) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed: keys are not tested";
    const std::string display = "DISPLAY=" + game_.server().display();
    const std::string data = game_.Path("data").string();
    const std::vector<std::string> env = game_.server().GameEnv();
    const pid_t game = fork();
    if (game == 0) {
        freopen("/dev/null", "w", stderr);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execl(ZESTRUN_BINARY, ZESTRUN_BINARY, "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    // Waits for the window to be mapped, then presses F12 with the pointer over it (no window manager gives focus).
    const ProcessResult key =
        RunProcess("/usr/bin/xdotool",
                   {"search", "--sync", "--onlyvisible", "--name", "Zestrun", "mousemove", "--window", "%1", "100",
                    "100", "sleep", "0.5", "key", "--window", "%1", "F12"},
                   "", {display});
    EXPECT_EQ(key.exitCode, 0) << key.err;
    const std::filesystem::path folder = std::filesystem::path(data) / "screenshots";
    bool saved = false;
    for (int i = 0; i < 100 && !saved; ++i) {
        std::error_code ec;
        saved = std::filesystem::exists(folder, ec) && !std::filesystem::is_empty(folder, ec);
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(saved) << "F12 writes a screenshot into " << folder;
    kill(game, SIGTERM);  // what a desktop's "close" amounts to for SDL: a quit event
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "a clean quit, not killed by the signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WindowWithoutDisplay, SaysSoInOneLineAndPointsAtHeadless) {
    TempDir data;
    const ProcessResult run = RunProcess("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                                          "SDL_VIDEODRIVER", ZESTRUN_BINARY, "--data-dir", data.str()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
