// The whole game with its remote configuration served by a real HTTP server
// on loopback: the address is given as `--remote-config` would give it, and
// `remote wait` lets the fetch and the picture download finish in
// wall-clock time while frames run.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "flow/game_harness.h"
#include "game/remote/update_prompts.h"
#include "remote/pictures.h"
#include "remote/test_server.h"

namespace zestrun::remote_test {

using flow_test::Json;

class RemoteGame : public flow_test::GameHarness {
protected:
    static constexpr int kVersion = kBuildVersion;

    void SetUp() override {
        GameHarness::SetUp();
        PresetReturningPlayer(3);  // nothing of the game covers the start menu
        options_.remoteConfig = server_.Url("/config.json");
    }

    void ServeConfig(const Json& values) { server_.Serve("/config.json", Body(values.dump())); }
    void ServePicture(const std::string& path = "/news.png") {
        server_.Serve(path, Body(PngBytes(48, 32, data_.path()), 200, "image/png"));
    }

    // The game's next run (the first, or a restart) after its fetch and download are over: `remote`'s answer.
    Json NextRun() {
        if (!app_)
            Launch();
        else
            Do("restart");
        return Value("remote wait 10");
    }
    std::string Prompt() { return Value("remote")["prompt"].get<std::string>(); }
    std::vector<std::string> Opened() { return Value("opened").get<std::vector<std::string>>(); }

    // Settings of the test's own: the game's, with a short timeout so a slow server costs little.
    void ShortTimeout(double seconds) {
        Json settings;
        std::ifstream(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "settings.json") >> settings;
        settings["remoteTimeoutSeconds"] = seconds;
        ReplaceAsset("settings.json", settings.dump(2));
    }

    TestServer server_;
};

}  // namespace zestrun::remote_test
