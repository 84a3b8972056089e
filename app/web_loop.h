// The game in a web page: the browser's twin of window_app.h.
//
// The browser owns the loop: RunInPage sets everything up and hands one
// frame at a time to emscripten_set_main_loop (the page's animation frames),
// then returns; the objects it made live as long as the page. Each frame
// pumps SDL's events (the canvas's touches, mouse and keys), runs the game
// and draws it, as a frame of the desktop's window does. Hiding the page
// pauses the game as a phone's home button does. The console of --headless
// is reached from the page through zestrun_console (web/zestrun_page.js
// wraps it as window.zestrun.console).
#pragma once

#include "app/options.h"

namespace zestrun {

// 0 when the game started and its frames are running; otherwise the exit code of a failed start (logged).
int RunInPage(const Options& options);

}  // namespace zestrun

// One console command in, its one-line JSON answer out (valid until the next call). Verbs that wait (`wait`,
// `until`, `frames`) run their frames inside the call, each on the fixed step, drawn, as a script does.
extern "C" const char* zestrun_console(const char* line);
