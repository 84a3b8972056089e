// What the focus costs a frame of the start menu, headless.
//
//   BM_MenuFrame      the yardstick: one frame of a returning player's start
//                     menu (the whole engine frame: input, the controls, the
//                     behaviours, physics, audio), with no key in use.
//   BM_MenuFrameRing  the same frame with the ring shown, plus the lookup the
//                     painter makes to draw it (the focused control checked
//                     against what a finger at its centre would press).
//   BM_TabFrame       a frame in which Tab moves the focus: the topmost
//                     screen's controls are found and ordered again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_dir.h"
#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_store.h"
#include "engine/ui/focus_navigator.h"

namespace {

struct Game {
    bench::BenchDir dir;
    std::unique_ptr<zestrun::Application> app;
    std::string error;

    Game() {
        engine::SetLogToStderr(false);
        if (!engine::EnsureDataDir(dir.path(), error)) return;
        if (auto store = engine::SqliteStore::Open(engine::StoreFile(dir.path()), error))
            store->SetInt("NewUser", 1);
        else
            return;
        zestrun::Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.seed = 7;
        options.adsOffline = true;  // no interstitial over the menu
        app = std::make_unique<zestrun::Application>(options);
        if (!app->Start(error)) app.reset();
    }
};

void BM_MenuFrame(benchmark::State& state) {
    Game game;
    if (!game.app) return state.SkipWithError(("the game did not start: " + game.error).c_str());
    for (auto _ : state) game.app->RunFixedFrame();
}

void BM_MenuFrameRing(benchmark::State& state) {
    Game game;
    if (!game.app) return state.SkipWithError(("the game did not start: " + game.error).c_str());
    game.app->input()->QueueKey(engine::Key::Tab);
    game.app->RunFixedFrame();
    engine::FocusNavigator* focus = engine::FocusNavigator::current();
    if (!focus->ringVisible()) return state.SkipWithError("Tab did not show the ring");
    for (auto _ : state) {
        game.app->RunFixedFrame();
        benchmark::DoNotOptimize(focus->focused());
    }
}

void BM_TabFrame(benchmark::State& state) {
    Game game;
    if (!game.app) return state.SkipWithError(("the game did not start: " + game.error).c_str());
    for (auto _ : state) {
        game.app->input()->QueueKey(engine::Key::Tab);
        game.app->RunFixedFrame();
    }
}

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameRing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
