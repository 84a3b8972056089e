// What the store benchmarks share: a temporary folder per run (bench_dir.h), and a bare
// SQLite upsert set up exactly like SqliteStore's database (same pragmas,
// same table, same statement), the baseline a save is measured against.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/bench_dir.h"
#include "engine/core/log.h"

namespace bench {

// Ends the benchmark with an error if anything logged one (a failed write would look fast).
inline void FailOnLoggedErrors(benchmark::State& state) {
    for (const std::string& line : engine::TakeLogLines())
        if (line.find("ERROR") != std::string::npos) {
            state.SkipWithError(line.c_str());
            return;
        }
}

class BareUpsert {
public:
    explicit BareUpsert(const std::filesystem::path& file) {
        const std::string path = file.string();
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return;
        const char* setup =
            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "BEGIN EXCLUSIVE;"
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
            "COMMIT;";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return;
        sqlite3_prepare_v3(db_,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    BareUpsert(const BareUpsert&) = delete;
    BareUpsert& operator=(const BareUpsert&) = delete;

    bool ok() const { return upsert_ != nullptr; }
    const char* error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

    // One autocommitted upsert; false when SQLite refused it.
    bool Write(std::string_view key, std::string_view text) {
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace bench
