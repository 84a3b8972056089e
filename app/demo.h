// The headless demo: the bot plays the first levels and says how each run went.
#pragma once

#include "app/application.h"

namespace zestrun {

// Plays until `runs` runs have ended (or a time limit passes); one line per
// run on standard output, then a summary. 0 when the bot finished a level.
int RunDemo(Application& app, int runs);

}  // namespace zestrun
