#include "app/demo.h"

#include <cstdio>

namespace zestrun {

int RunDemo(Application& app, int runs) {
    constexpr double kTimeLimit = 60.0 * 60.0;  // simulated seconds: a bot that stalls still ends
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
    while (ended < runs && app.engine().clock().realtimeSinceStartup < kTimeLimit) app.RunFixedFrame();
    bot->onRunEnded = nullptr;
    std::printf("%d runs: %d finished, %d crashed, %d coins, %.1f s of game time\n", ended, finished, ended - finished,
                coins, seconds);
    return finished > 0 ? 0 : 1;
}

}  // namespace zestrun
