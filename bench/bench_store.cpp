// Key-value store benchmarks: the cost of one committed write of the player
// record's text, through SqliteStore and through bare SQLite, in a fresh
// database in a temporary folder.
//
// Each iteration changes the text (an upsert of identical bytes does no I/O),
// so every iteration really appends a commit to the WAL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordSize = 600;  // about the size of the player record's JSON text

// A fresh temporary folder for one benchmark run, removed with its database when it goes.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "zestrun-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    fs::path DbPath() const { return path_ / "zestrun.db"; }

private:
    fs::path path_;
};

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

// Ends the benchmark with an error if the store logged one (a failed write would look fast).
void FailOnLoggedErrors(benchmark::State& state) {
    for (const std::string& line : engine::TakeLogLines()) {
        if (line.find("ERROR") != std::string::npos) {
            state.SkipWithError(line.c_str());
            return;
        }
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
    sqlite3* db = nullptr;
    const std::string path = dir.DbPath().string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    const char* setup =
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "BEGIN EXCLUSIVE;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "COMMIT;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    std::string text = JsonLikeText(kRecordSize);
    const std::string_view key = "PlayerData";
    std::uint64_t counter = 0;
    for (auto _ : state) {
        Stamp(text, ++counter);
        sqlite3_bind_text64(upsert, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSqliteUpsert);

}  // namespace
