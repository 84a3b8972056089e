/*
 * Switches the bot on and steps fixed frames until enough runs have ended, with the totals
 * gathered in a callback the bot calls as each run ends. The frame loop watches the count that
 * callback raises, both to finish and to time each run on the engine's clock.
 */
#include "app/demo.h"

#include <cstdio>

namespace zestrun {

int RunDemo(Application& app, int runs) {
    // Simulated seconds one run may take: a level is driven in well under a
    // minute, so a bot that stalls still ends, and says so.
    constexpr double kRunTimeLimit = 600.0;
    int ended = 0;
    int finished = 0;
    int coins = 0;
    double seconds = 0.0;
    Autoplay* bot = app.autoplay();
    if (!bot) return 1;
    bot->onRunEnded = [&](const RunResult& r) {
        ++ended;
        finished += r.finished ? 1 : 0;
        coins += r.coins;
        seconds += r.seconds;
        std::printf("level %3d  %-8s  %3d coins  %6.1f s\n", r.level, r.finished ? "finished" : "crashed", r.coins,
                    r.seconds);
        std::fflush(stdout);
    };
    bot->setMode(AutoplayMode::On);
    double runStart = app.engine().clock().realtimeSinceStartup;
    bool stalled = false;
    for (int seen = 0; ended < runs && !stalled;) {
        app.RunFixedFrame();
        const double now = app.engine().clock().realtimeSinceStartup;
        if (ended != seen) {
            seen = ended;
            runStart = now;
        }
        // The limit is for each run, not the whole demo: if the last run ended at 50 s, the demo
        // stalls once the clock passes 650 s.
        stalled = now - runStart > kRunTimeLimit;
    }
    // The callback refers to locals of this function and the bot outlives the call, so it must be
    // taken off before returning.
    bot->onRunEnded = nullptr;
    std::printf("%d runs: %d finished, %d crashed, %d coins, %.1f s of game time\n", ended, finished, ended - finished,
                coins, seconds);
    std::fflush(stdout);
    if (stalled) {
        std::fprintf(stderr, "zestrun: the demo stopped after %d of %d runs: run %d did not end within %.0f s\n", ended,
                     runs, ended + 1, kRunTimeLimit);
        return 1;
    }
    return finished > 0 ? 0 : 1;
}

}  // namespace zestrun
