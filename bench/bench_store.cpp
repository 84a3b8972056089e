// Key-value store benchmarks: the cost of one committed write of the player
// record's text, through SqliteStore and through bare SQLite, in a fresh
// database in a temporary folder.
//
// Each iteration changes the text (an upsert of identical bytes does no I/O),
// so every iteration really appends a commit to the WAL.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/bench_sqlite.h"
#include "engine/core/log.h"
#include "engine/desktop/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordSize = 600;  // about the size of the player record's JSON text

using bench::BenchDir;
using bench::FailOnLoggedErrors;

// The offset and width of the digits that Stamp() rewrites.
constexpr std::size_t kStampOffset = 9;  // after {"Coins":
constexpr std::size_t kStampDigits = 10;

// A JSON-like text of exactly `size` bytes (at least 64), shaped like the player record.
std::string JsonLikeText(std::size_t size) {
    std::string text = "{\"Coins\":" + std::string(kStampDigits, '0') + ",\"_ShopData\":{\"Cars\":[";
    const std::string close = "]}}";
    for (int car = 0;; ++car) {
        const std::string entry = std::string(car > 0 ? "," : "") + "{\"CarName\":\"Car " + std::to_string(car) +
                                  "\",\"Price\":" + std::to_string(100 * car) +
                                  ",\"IsUnlocked\":false,\"IsSelected\":false}";
        if (text.size() + entry.size() + close.size() > size) break;
        text += entry;
    }
    text.append(size > text.size() + close.size() ? size - text.size() - close.size() : 0, ' ');
    return text + close;
}

// Writes `counter` into the text's digits in place, so that each write stores different bytes.
void Stamp(std::string& text, std::uint64_t counter) {
    for (std::size_t i = 0; i < kStampDigits; ++i) {
        text[kStampOffset + kStampDigits - 1 - i] = static_cast<char>('0' + counter % 10);
        counter /= 10;
    }
}

void BM_SqliteStoreSetString(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::TakeLogLines();
    BenchDir dir;
    std::string error;
    std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(dir.DbPath(), error);
    if (store == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string text = JsonLikeText(kRecordSize);
    std::uint64_t counter = 0;
    for (auto _ : state) {
        Stamp(text, ++counter);
        store->SetString("PlayerData", text);
    }
    if (store->GetString("PlayerData") != text) state.SkipWithError("the last write does not read back");
    FailOnLoggedErrors(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SqliteStoreSetString);

// The same database as SqliteStore makes: same pragmas, same table, same upsert.
void BM_BareSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    bench::BareUpsert db(dir.DbPath());
    if (!db.ok()) {
        state.SkipWithError(db.error());
        return;
    }
    std::string text = JsonLikeText(kRecordSize);
    const std::string_view key = "PlayerData";
    std::uint64_t counter = 0;
    for (auto _ : state) {
        Stamp(text, ++counter);
        if (!db.Write(key, text)) {
            state.SkipWithError(db.error());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSqliteUpsert);

}  // namespace
