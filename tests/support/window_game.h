// The real game in a window on an X server of the test's own: a console
// script run through the zestrun binary with its data folder in a folder of
// the test's own, and the screenshots it wrote read back. Every window test
// starts the same way:
//
//     testing_support::WindowGame game;   // or game{"720x1280x24"}: the X screen
//     ZESTRUN_START_XVFB(game);           // skipped without Xvfb
//     const auto run = game.Run("frames 20\n" + game.ShotLine("menu.png") + "quit\n", {"--seed", "3"});
//     ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
//     testing_support::Screenshot menu;
//     ASSERT_TRUE(game.Load("menu.png", menu));
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace testing_support {

class WindowGame {
public:
    // `screen` is Xvfb's screen, e.g. "1280x1024x24".
    explicit WindowGame(std::string screen = "1280x1024x24") : server_(std::move(screen)) {}

    // Starts the X server; ZESTRUN_START_XVFB(game) calls it.
    bool Start(std::string& error) { return server_.Start(error); }

    // Runs `script` (written to script.txt) with the data folder "data", both in the test's folder: zestrun
    // --data-dir DATA OPTIONS... --script FILE, in the game's environment on this server and `env`.
    ProcessResult Run(const std::string& script, const std::vector<std::string>& options = {},
                      const std::vector<std::string>& env = {}) const {
        return RunIn(dir_.path(), script, options, env);
    }

    // The same in `folder` (made if need be) with its own script and data folder, for games run side by side.
    ProcessResult RunIn(const std::filesystem::path& folder, const std::string& script,
                        const std::vector<std::string>& options = {}, const std::vector<std::string>& env = {}) const {
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--data-dir", (folder / "data").string()};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--script", file.string()});
        std::vector<std::string> environment = server_.GameEnv();
        environment.insert(environment.end(), env.begin(), env.end());
        return RunProcess(ZESTRUN_BINARY, args, "", environment);
    }

    // A file of the test's folder.
    std::filesystem::path Path(std::string_view name) const { return dir_.path() / name; }
    // The console line that writes a screenshot as `name` in the test's folder.
    std::string ShotLine(std::string_view name) const { return "shot " + Path(name).string() + "\n"; }
    // The script of a look at the start menu: three frames to settle, the screenshot `name`, quit.
    std::string ShotAfterStart(std::string_view name) const { return "frames 3\n" + ShotLine(name) + "quit\n"; }
    // The screenshot `name` of the test's folder read back; a failure says why it could not be.
    ::testing::AssertionResult Load(std::string_view name, Screenshot& picture) const {
        return LoadShot(Path(name), picture);
    }

    const XServer& server() const { return server_; }
    const TempDir& dir() const { return dir_; }

private:
    XServer server_;
    TempDir dir_;
};

}  // namespace testing_support
