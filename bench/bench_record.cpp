// Player record benchmarks: what one save costs the game (the whole record
// turned into its JSON text and written under "PlayerData" by the data
// manager), against a bare SQLite upsert of a text of the same size into a
// database set up like SqliteStore's. The difference is the price of the
// record's serialisation and of the store's layers; a collected coin pays it
// once.
//
// Both write into a fresh database in a temporary folder, and both change the
// text every iteration: an upsert of identical bytes does no I/O.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/bench_sqlite.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/desktop/sqlite_store.h"
#include "engine/services/services.h"
#include "game/state/player_data.h"
#include "game/state/player_data_manager.h"

namespace {

namespace fs = std::filesystem;
using zestrun::PlayerData;
using zestrun::PlayerDataManager;

// Ten digits of Coins whatever the iteration, so the text keeps one size.
constexpr std::int32_t kFirstCoins = 1'000'000'000;

using bench::BenchDir;
using bench::FailOnLoggedErrors;

// A record as it looks mid-game: six cars, two of them bought, and pools of about ten blocks each.
PlayerData RealisticRecord() {
    PlayerData record;
    record.Coins = kFirstCoins;
    record.SoundVolume = 0.3f;  // the long way a float is written
    record.CurrentPlayerIndex = 1;
    record._ShopData.Cars = {{"Pebble", 0, true, false},    {"Sprout", 250, true, true},
                             {"Comet", 500, false, false},  {"Zinger", 1000, false, false},
                             {"Blaze", 2000, false, false}, {"Nova", 4000, false, false}};
    record._RoadData.EasyRoads = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    record._RoadData.MediumRoads = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    record._RoadData.HardRoads = {21, 22, 23, 24, 25, 26, 27, 28, 29};
    return record;
}

void BM_UpdatePlayerData(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::TakeLogLines();
    BenchDir dir;
    std::string error;
    std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(dir.DbPath(), error);
    if (store == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Services services(std::move(store), {});
    {
        // The data manager as the game has it: woken in "GameScene", the first run saved.
        engine::Engine engine(services.links());
        engine.RegisterScene("GameScene", [](engine::Engine& e) {
            e.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData = RealisticRecord();
        });
        engine.LoadSceneNow("GameScene");
        PlayerDataManager& manager = *engine.FindObjectOfType<PlayerDataManager>();
        for (auto _ : state) {
            ++manager._PlayerData.Coins;
            manager.UpdatePlayerData();
        }
        const std::string saved = services.store().GetString("PlayerData");
        if (saved != zestrun::ToJson(manager._PlayerData)) state.SkipWithError("the last save does not read back");
        state.counters["text_bytes"] = static_cast<double>(saved.size());
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * saved.size()));
    }
    FailOnLoggedErrors(state);
}
BENCHMARK(BM_UpdatePlayerData);

// The serialisation alone, to split the save's cost between the text and the write.
void BM_RecordToJson(benchmark::State& state) {
    PlayerData record = RealisticRecord();
    for (auto _ : state) {
        ++record.Coins;
        benchmark::DoNotOptimize(zestrun::ToJson(record));
    }
}
BENCHMARK(BM_RecordToJson);

// The upsert alone: the same database as SqliteStore makes (read from
// engine/desktop/sqlite_store.cpp: same pragmas, table and statement), and a
// text of the record's size whose Coins digits change each iteration.
void BM_BareUpsertSameText(benchmark::State& state) {
    BenchDir dir;
    bench::BareUpsert db(dir.DbPath());
    if (!db.ok()) {
        state.SkipWithError(db.error());
        return;
    }
    // The record's own text, so the size matches; its ten Coins digits are rewritten in place.
    std::string text = zestrun::ToJson(RealisticRecord());
    const std::size_t digits = text.find(std::to_string(kFirstCoins));
    const std::string_view key = "PlayerData";
    std::uint32_t counter = 0;
    for (auto _ : state) {
        std::uint32_t n = ++counter;
        for (std::size_t i = 0; i < 9; ++i, n /= 10) text[digits + 9 - i] = static_cast<char>('0' + n % 10);
        if (!db.Write(key, text)) {
            state.SkipWithError(db.error());
            break;
        }
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareUpsertSameText);

}  // namespace
