// The console loop both drivers share: commands in, one JSON answer each out.
//
// The headless driver and the scripted window run the same console: the
// engine's verbs that move time, `restart`, and every game verb, all on the
// driver's own fixed frame (the headless clock, or a frame drawn and paced
// in the window). A driver adds its own verbs (the window's `shot`,
// `resize`, ...) through console() before it calls Run(). Answers go to
// standard output; the log goes to standard error.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/application.h"
#include "engine/system/console.h"

namespace zestrun {

class ConsoleLoop final {
public:
    // `runFrame` is one fixed frame of the driver; the console's time verbs and the game's verbs step through it.
    ConsoleLoop(Application& app, std::function<void()> runFrame);

    engine::Console& console() { return console_; }

    // Answers the commands of `in` on `out`, a line each, until the input ends, `quit`, the game's own quit
    // control, or `stop()`. A blank or comment line gets no answer; while a failed restart leaves the game
    // stopped, every command is refused. 0 when every command was answered ok, 1 otherwise.
    int Run(std::istream& in, std::ostream& out, const std::function<bool()>& stop = {});

    // Runs the script file `script`, or standard input when it is empty: Run()'s answer, or 2 (and a message on
    // standard error) when the script cannot be read.
    int RunScript(const std::string& script, const std::function<bool()>& stop = {});

private:
    Application& app_;
    engine::Console console_;
};

}  // namespace zestrun
