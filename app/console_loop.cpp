/*
 * Connects an engine::Console to a running Application and feeds it commands line by line. The
 * constructor gives the console the driver's frame function and two clocks, then adds `restart`
 * and the game's verbs. RunScript picks the input and passes it to Run, which prints one reply for
 * each command and remembers whether one failed.
 */
#include "app/console_loop.h"

#include <fstream>
#include <iostream>
#include <vector>

#include "engine/system/os_services.h"
#include "game/scene/game_verbs.h"

namespace zestrun {

ConsoleLoop::ConsoleLoop(Application& app, std::function<void()> runFrame)
    : app_(app),
      console_({
          .runFrame = runFrame,
          .gameTime = [&app] { return app.running() ? app.engine().clock().time : 0.0; },
          .realTime = [&app] { return app.running() ? app.engine().clock().realtimeSinceStartup : 0.0; },
      }) {
    console_.Add("restart", "restart", [&app](const engine::ConsoleArgs& a) {
        if (!a.empty()) return engine::ConsoleReply::Fail("usage: restart");
        std::string error;
        if (!app.Restart(error)) return engine::ConsoleReply::Fail("restart failed: " + error);
        return engine::ConsoleReply::Ok();
    });
    // The input system and the bot are asked for at each call, because a restart destroys them and
    // makes new ones; a stored pointer would dangle. runFrame can be moved here since the console
    // already took its own copy.
    AddGameVerbs(console_, {
                               .input = [&app] { return app.input(); },
                               .runFrame = std::move(runFrame),
                               .autoplay = [&app] { return app.autoplay(); },
                           });
}

int ConsoleLoop::Run(std::istream& in, std::ostream& out, const std::function<bool()>& stop) {
    bool allOk = true;
    std::string line;
    std::vector<std::string> words;
    std::string error;
    // Tested before each read, so the lines after a quit stay unread.
    auto stopped = [&] { return console_.quitRequested() || engine::OsServices::quitRequested() || (stop && stop()); };
    bool tooLong = false;
    while (!stopped() && engine::Console::ReadLine(in, line, tooLong)) {
        // A line that Split rejects is not skipped: it goes on and gets a reply.
        if (!tooLong && engine::Console::Split(line, words, error) && words.empty()) continue;  // blank or comment
        // The running test comes first, so after a failed restart even `restart` is refused.
        const engine::ConsoleReply reply = !app_.running() ? engine::ConsoleReply::Fail("the game is not running")
                                           : tooLong       ? engine::Console::LineTooLong()
                                                           : console_.Execute(line);
        allOk = allOk && reply.ok;
        // std::endl flushes, so a program on the other end of a pipe sees each answer before it
        // sends its next command.
        out << reply.ToLine() << std::endl;
    }
    return allOk ? 0 : 1;
}

int ConsoleLoop::RunScript(const std::string& script, const std::function<bool()>& stop) {
    if (script.empty()) return Run(std::cin, std::cout, stop);
    std::ifstream file(script);
    if (!file) {
        std::cerr << "zestrun: cannot read the script " << script << "\n";
        return 2;
    }
    return Run(file, std::cout, stop);
}

}  // namespace zestrun
