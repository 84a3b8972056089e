#include "app/headless.h"

#include <fstream>
#include <iostream>

#include "engine/platform/console.h"
#include "engine/platform/os_services.h"
#include "game/scene/game_verbs.h"

namespace zestrun {
namespace {

void AddAppVerbs(engine::Console& console, Application& app) {
    console.Add("restart", "restart", [&app](const engine::ConsoleArgs& a) {
        if (!a.empty()) return engine::ConsoleReply::Fail("usage: restart");
        std::string error;
        if (!app.Restart(error)) return engine::ConsoleReply::Fail("restart failed: " + error);
        return engine::ConsoleReply::Ok();
    });
}

}  // namespace

int RunHeadless(Application& app, const Options& options) {
    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::cerr << "zestrun: cannot read the script " << options.script << "\n";
            return 2;
        }
    }
    std::istream& in = options.script.empty() ? std::cin : file;

    engine::Console console({
        .runFrame = [&app] { app.RunFixedFrame(); },
        .gameTime = [&app] { return app.running() ? app.engine().clock().time : 0.0; },
        .realTime = [&app] { return app.running() ? app.engine().clock().realtimeSinceStartup : 0.0; },
    });
    AddAppVerbs(console, app);
    AddGameVerbs(console, {
        .input = [&app] { return app.input(); },
        .runFrame = [&app] { app.RunFixedFrame(); },
        .autoplay = [&app] { return app.autoplay(); },
    });

    bool allOk = true;
    std::string line;
    std::vector<std::string> words;
    std::string error;
    // The game's own quit control ends the run like the `quit` verb.
    while (!console.quitRequested() && !engine::OsServices::quitRequested() && std::getline(in, line)) {
        if (engine::Console::Split(line, words, error) && words.empty()) continue;  // blank or comment
        engine::ConsoleReply reply = app.running() ? console.Execute(line)
                                                   : engine::ConsoleReply::Fail("the game is not running");
        allOk = allOk && reply.ok;
        std::cout << reply.ToLine() << std::endl;
    }
    return allOk ? 0 : 1;
}

}  // namespace zestrun
