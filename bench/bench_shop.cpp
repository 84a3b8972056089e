// The shop's share of a level's start-up, headless: what it adds to every
// load of "GameScene" and what the first opening of the shop screen costs.
//
//   BM_SceneReload     the yardstick: one reload of "GameScene" in a running
//                      game (the scene torn down, built and started), the
//                      shop's work included.
//   BM_CarTemplates    the shop's part of it: the six car model templates
//                      built from assets/cars.json (and removed again).
//   BM_ShopFirstOpen   the shop screen shown for the first time after a load:
//                      the manager and the six buttons start, the car in use
//                      is previewed and the model swapped into the car.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "game/flow/menus.h"
#include "game/assets/game_assets.h"
#include "game/scene/game_scene.h"
#include "game/assets/car_models.h"

namespace {

// A returning player's game, headless, started and one frame in.
struct Game : bench::Game {
    // Reloads the scene and runs its first frame.
    void Reload() {
        app->engine().LoadScene(std::string(zestrun::kGameScene));
        app->RunFixedFrame();  // the load happens at the end of this frame
        app->RunFixedFrame();  // the new scene starts
    }
};

void BM_SceneReload(benchmark::State& state) {
    Game game;
    if (!game.app) return state.SkipWithError(("the game did not start: " + game.error).c_str());
    for (auto _ : state) game.Reload();
}

void BM_CarTemplates(benchmark::State& state) {
    engine::SetLogToStderr(false);
    zestrun::CarModels models;
    std::string error;
    if (!zestrun::LoadCarModels(zestrun::FindAssetsFolder() / zestrun::kCarModelsFile, models, error))
        return state.SkipWithError(error.c_str());
    engine::Engine engine;
    const auto paint = std::make_shared<engine::Material>("Player");
    for (auto _ : state) {
        for (engine::GameObject* model : zestrun::BuildCarTemplates(engine, models, paint)) engine.Destroy(model);
        engine.RunFrame(1.0 / 60.0);  // the templates go at the frame's end, as a scene's do at a load
    }
}

void BM_ShopFirstOpen(benchmark::State& state) {
    Game game;
    if (!game.app) return state.SkipWithError(("the game did not start: " + game.error).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        game.Reload();
        zestrun::Menus* menus = game.app->engine().FindObjectOfType<zestrun::Menus>();
        state.ResumeTiming();
        menus->OpenShopPanel();
        game.app->RunFixedFrame();
    }
}

BENCHMARK(BM_SceneReload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarTemplates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopFirstOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
