// The headless demo: the bot plays the first levels and says how each run went.
#pragma once

#include "app/application.h"

namespace zestrun {

// Plays until `runs` runs have ended; one line per run on standard output,
// then a summary. 0 when all of them ended and the bot finished a level;
// 1, with a line on standard error saying why, when a run did not end within
// 600 s of simulated time (the bot stalled) or no level was finished.
int RunDemo(Application& app, int runs);

}  // namespace zestrun
