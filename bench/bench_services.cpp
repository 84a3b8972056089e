// What a game call through a facade costs now that the state is the run's
// (engine::Services, reached through the current engine), against the same
// work done on the part directly. Both sides of each pair do the same work
// on the same object; the facade adds only the look-up of the current
// engine and its links.
//
//   BM_KeyQueryDirect     InputSystem::keyDown on the live system itself.
//   BM_KeyQueryFacade     Input::GetKeyDown, the game's call: the current
//                         engine's input state, its newest system, keyDown.
//   BM_StoreReadDirect    KeyValueStore::GetInt on the run's in-memory store.
//   BM_StoreReadFacade    Prefs::GetInt, the game's call, on the same store.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/system/input.h"
#include "engine/system/prefs.h"
#include "engine/services/services.h"

namespace {

// One run as the application makes it: its services, its engine, its input system.
struct Run {
    engine::Services services;
    engine::Engine engine{services.links()};
    engine::InputSystem input;
    Run() {
        input.QueueKey(engine::Key::Space);
        input.BeginFrame();
        services.store().SetInt("CurrentLevelNumber", 7);
    }
};

void BM_KeyQueryDirect(benchmark::State& state) {
    Run run;
    for (auto _ : state) benchmark::DoNotOptimize(run.input.keyDown(engine::Key::Space));
}
BENCHMARK(BM_KeyQueryDirect);

void BM_KeyQueryFacade(benchmark::State& state) {
    Run run;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Input::GetKeyDown(engine::Key::Space));
}
BENCHMARK(BM_KeyQueryFacade);

void BM_StoreReadDirect(benchmark::State& state) {
    Run run;
    const engine::KeyValueStore& store = run.services.store();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("CurrentLevelNumber"));
}
BENCHMARK(BM_StoreReadDirect);

void BM_StoreReadFacade(benchmark::State& state) {
    Run run;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("CurrentLevelNumber"));
}
BENCHMARK(BM_StoreReadFacade);

}  // namespace
