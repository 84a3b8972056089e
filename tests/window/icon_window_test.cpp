// The window's verb `icon CAR SIZE FILE` under Xvfb: the picture tools/render_icon.sh installs as the game's
// icon. It must be the asked size, the car painted in the test theme's car colour over a transparent
// background, and a bad car, size or file must be refused with the reason, never written half. The icon
// committed in packaging/icons must still be what the verb draws. And the game's window shows that icon,
// with the game's name as its title, as a window manager reads them (xprop's _NET_WM_ICON and WM_NAME).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/window_game.h"

namespace {

using testing_support::RunProcess;
using testing_support::Screenshot;
using testing_support::XServer;

struct Command {
    std::string line;   // "DIR" stands for the test's folder
    const char* error;  // a fragment of the refusal; null when it answers ok
};

double TransparentShare(const Screenshot& s, int x0, int y0, int x1, int y1) {
    int clear = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) clear += s.rgba[static_cast<std::size_t>((y * s.width + x) * 4 + 3)] == 0;
    return static_cast<double>(clear) / ((x1 - x0) * (y1 - y0));
}

TEST(IconUnderXvfb, TheCarOverATransparentBackgroundAtTheAskedSize) {
    testing_support::WindowGame game;
    ZESTRUN_START_XVFB(game);
    const std::vector<Command> commands = {
        {"icon 0 64 DIR/car0.png", nullptr},        {"icon 0 128 DIR/installed.png", nullptr},
        {"icon 3 128 DIR/car3.png", nullptr},       {"icon 6 64 DIR/none.png", "no car 6: the cars are 0 to 5"},
        {"icon -1 64 DIR/none.png", "no car -1"},   {"icon 0 8 DIR/none.png", "the size is 16 to 1024 pixels, not 8"},
        {"icon 0 64", "usage: icon CAR SIZE FILE"}, {"icon 0 64 DIR/no/such/folder/x.png", "cannot write"},
    };
    std::string script;
    for (const Command& c : commands) {
        std::string line = c.line;
        if (const std::size_t at = line.find("DIR"); at != std::string::npos) line.replace(at, 3, game.dir().str());
        script += line + "\n";
    }
    const auto run = game.Run(script, {"--seed", "4"});
    EXPECT_EQ(run.exitCode, 1) << "some commands were refused" << run.err;
    const std::vector<std::string> answers = run.lines();
    ASSERT_EQ(answers.size(), commands.size()) << run.out << run.err;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const nlohmann::json answer = nlohmann::json::parse(answers[i], nullptr, false);
        ASSERT_TRUE(answer.is_object()) << answers[i];
        EXPECT_EQ(answer["ok"], commands[i].error == nullptr) << commands[i].line << ": " << answers[i];
        if (commands[i].error) {
            EXPECT_NE(answer.value("error", "").find(commands[i].error), std::string::npos)
                << commands[i].line << ": " << answers[i];
        }
    }
    EXPECT_FALSE(std::filesystem::exists(game.Path("none.png")));

    // The test theme's car colour in assets/themes.json, as the light leaves it.
    nlohmann::json themes;
    std::ifstream(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "themes.json") >> themes;
    const nlohmann::json& rgba = themes["palette"][themes["test"][0].get<int>()];
    const auto paint =
        testing_support::Lit(nlohmann::json::array({rgba[0].get<double>() / 255, rgba[1].get<double>() / 255,
                                                    rgba[2].get<double>() / 255, 1.0}),
                             0.5f);
    for (const auto& [file, size] : {std::pair{"car0.png", 64}, std::pair{"car3.png", 128}}) {
        Screenshot icon;
        ASSERT_TRUE(game.Load(file, icon));
        EXPECT_EQ(icon.width, size) << file;
        EXPECT_EQ(icon.height, size) << file;
        const int corner = size / 8;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size - corner, 0}, std::pair{0, size - corner},
                                   std::pair{size - corner, size - corner}})
            EXPECT_EQ(TransparentShare(icon, x, y, x + corner, y + corner), 1.0) << file << " corner " << x << "," << y;
        EXPECT_GT(icon.Share(0.25, 0.25, 0.75, 0.75, paint), 0.1) << file << ": the painted body";
    }

    // The committed icon is what the cars and the renderer draw today.
    const std::filesystem::path committed =
        std::filesystem::path(ZESTRUN_SOURCE_ASSETS).parent_path() / "packaging" / "icons" / "zestrun-128.png";
    Screenshot now, shipped;
    ASSERT_TRUE(game.Load("installed.png", now));
    ASSERT_TRUE(testing_support::LoadShot(committed, shipped));
    ASSERT_EQ(shipped.width, now.width);
    ASSERT_EQ(shipped.height, now.height);
    EXPECT_LT(now.Changed(shipped, 0, 0, 1, 1), 0.02)
        << committed << " is out of date: the cars or the renderer changed; run tools/render_icon.sh and commit it";
}

// The game's window under `server` as the X server tells it: its id from its title, then its icon and name.
// The window gets its title when it is made and its icon just after, and a loaded machine may take long to
// make it, so this asks again until both are there or the game has ended.
std::string WindowProperties(const XServer& server, const std::future<testing_support::ProcessResult>& run) {
    const std::vector<std::string> env = {"DISPLAY=" + server.display()};
    std::string properties;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const bool ended = run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        const auto found = RunProcess("/usr/bin/xdotool", {"search", "--name", "^Zestrun$"}, "", env);
        const std::vector<std::string> ids = found.lines();
        if (!ids.empty()) {
            properties = RunProcess("/usr/bin/xprop", {"-id", ids.front(), "WM_NAME", "_NET_WM_ICON"}, "", env).out;
            if (properties.find("Icon (") != std::string::npos) break;
        }
        if (ended) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return properties;
}

TEST(IconUnderXvfb, TheGamesWindowShowsItsIconAndName) {
    testing_support::WindowGame game;
    ZESTRUN_START_XVFB(game);
    if (access("/usr/bin/xprop", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
        GTEST_SKIP() << "xprop or xdotool is not installed (apt-get install x11-utils xdotool)";
    // Four seconds or more to be looked at, then it ends.
    auto run = std::async(std::launch::async, [&] { return game.Run("frames 240\n"); });
    const std::string properties = WindowProperties(game.server(), run);
    EXPECT_NE(properties.find("WM_NAME(STRING) = \"Zestrun\""), std::string::npos) << properties;
    EXPECT_NE(properties.find("Icon (64 x 64)"), std::string::npos) << "the window shows no icon:\n" << properties;
    EXPECT_EQ(run.get().exitCode, 0);
}

}  // namespace
