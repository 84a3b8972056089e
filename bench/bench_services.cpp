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
//   BM_ComfortReadDirect  the run's ComfortModes::reducedMotion read on the
//                         part itself (what the process-wide flag cost).
//   BM_ComfortReadFacade  Accessibility::reducedMotion, asked by every
//                         animation and pressed button each frame.
//   BM_PictureFindDirect  a look-up in the run's PictureBook itself (what the
//                         process-wide book cost).
//   BM_PictureFindFacade  Pictures::Find, asked by the painter for every
//                         Image with a sprite each frame (the coin).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/picture.h"
#include "engine/services/services.h"
#include "engine/system/accessibility.h"
#include "engine/system/input.h"
#include "engine/system/prefs.h"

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
        services.comfort().reducedMotion = true;
        engine::Pictures::Set("coin", 2, 2, std::vector<std::uint8_t>(16, 255));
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

void BM_ComfortReadDirect(benchmark::State& state) {
    Run run;
    const engine::ComfortModes& modes = run.services.comfort();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&modes);  // read anew each time, as a flag another call may set
        benchmark::DoNotOptimize(modes.reducedMotion);
    }
}
BENCHMARK(BM_ComfortReadDirect);

void BM_ComfortReadFacade(benchmark::State& state) {
    Run run;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Accessibility::reducedMotion());
}
BENCHMARK(BM_ComfortReadFacade);

void BM_PictureFindDirect(benchmark::State& state) {
    Run run;
    const engine::PictureBook& book = run.services.render().pictures;
    const std::string name = "coin";
    for (auto _ : state) benchmark::DoNotOptimize(book.pictures.find(name));
}
BENCHMARK(BM_PictureFindDirect);

void BM_PictureFindFacade(benchmark::State& state) {
    Run run;
    const std::string name = "coin";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Pictures::Find(name));
}
BENCHMARK(BM_PictureFindFacade);

}  // namespace
