// A returning player's game for the benchmarks, headless: a fresh data folder
// (the tutorial already offered, so nothing covers the start menu), seeded,
// started and one frame in. `app` is null, and `error` says why, when the game
// did not start.
#pragma once

#include <memory>
#include <string>

#include "app/application.h"
#include "app/game_identity.h"
#include "bench/bench_dir.h"
#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"

namespace bench {

struct Game {
    BenchDir dir;
    std::unique_ptr<zestrun::Application> app;
    std::string error;

    explicit Game(bool adsOffline = false) {
        engine::SetLogToStderr(false);
        if (!engine::EnsureDataDir(dir.path(), error)) return;
        if (auto store = engine::SqliteStore::Open(engine::StoreFile(dir.path(), zestrun::kDataFolder), error))
            store->SetInt("NewUser", 1);
        else
            return;
        zestrun::Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.seed = 7;
        options.adsOffline = adsOffline;
        app = std::make_unique<zestrun::Application>(options);
        if (!app->Start(error)) app.reset();
    }
};

}  // namespace bench
