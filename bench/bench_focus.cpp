// What the focus costs a frame of the start menu, headless.
//
//   BM_MenuFrame      the yardstick: one frame of a returning player's start
//                     menu (the whole engine frame: input, the controls, the
//                     behaviours, physics, audio), with no key in use.
//   BM_MenuFrameRing  the same frame with the ring shown, plus the lookup the
//                     painter makes to draw it (the focused control checked,
//                     every few frames, against what a finger at its centre
//                     would press).
//   BM_TabFrame       a frame in which Tab moves the focus: the topmost
//                     screen's controls are found and ordered again.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "engine/ui/focus_navigator.h"

namespace {

// No interstitial over the menu: every ad request fails as with no network.
struct Game : bench::Game {
    Game() : bench::Game(true) {}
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
        benchmark::DoNotOptimize(focus->ringTarget());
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
