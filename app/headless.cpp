/*
 * Runs the shared console loop on the game's fixed frame, 1/fps seconds each.
 */
#include "app/headless.h"

#include "app/console_loop.h"

namespace zestrun {

int RunHeadless(Application& app, const Options& options) {
    ConsoleLoop loop(app, [&app] { app.RunFixedFrame(); });
    return loop.RunScript(options.script);
}

}  // namespace zestrun
