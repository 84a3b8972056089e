// The headless driver: the game with no window, driven by console commands
// from a script file or standard input. Answers go to standard output, one
// JSON line each; the log goes to standard error.
#pragma once

#include "app/application.h"

namespace zestrun {

// Runs commands until the input ends or `quit`; 0 when every command was
// answered ok, 1 otherwise, 2 when the script cannot be read.
int RunHeadless(Application& app, const Options& options);

}  // namespace zestrun
