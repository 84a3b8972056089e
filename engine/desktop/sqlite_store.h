// SqliteStore: the game's key-value store, kept in one SQLite database file.
//
// Dependencies: SQLite 3. Configuration: the file given to Open() (see
// data_dir.h for where the game keeps it).
//
// Contract:
// - One table, kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID. The value column
//   has no declared type, so each value keeps the SQLite type it was written
//   with: INTEGER (SetInt), REAL (SetFloat, the float widened to double) or
//   TEXT (SetString). A Get of another type returns the caller's fallback.
// - Every Set is committed when it returns (WAL, synchronous=NORMAL): it
//   survives a crash of the game; an OS crash or power loss may lose the last
//   commits, never the file's consistency.
// - The store holds an exclusive lock on the file from Open() until it is
//   destroyed: a second process (or connection) opening the same file fails
//   at once with "... is in use by another GAME process ...", GAME the name
//   the application gives Open (the engine knows no game).
// - A write that fails (disk full, I/O error) logs one "STORE" error line and
//   keeps the previous value; nothing throws.
// - Single-threaded: call it from the main loop only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/system/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens (creating it if absent) and locks the database; on failure nullptr and a one-line `error`, which
    // names the application's `game` where it helps ("another Zestrun process"; empty: "another process").
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string& error,
                                             std::string_view game = {});

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::optional<StoredValue> Raw(std::string_view key) const override;

private:
    class Row;

    SqliteStore(sqlite3* db, std::filesystem::path file);

    bool Prepare(std::string& error);                                   // the two statements, once, at open
    void Upsert(std::string_view key, int bindRc, const char* setter);  // runs the bound upsert, logs a failure

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;  // SELECT value WHERE key = ?1; reset after every use
    sqlite3_stmt* upsert_ = nullptr;  // INSERT ... ON CONFLICT DO UPDATE; ?1 key, ?2 value of any type
    std::filesystem::path file_;      // for log lines
};

}  // namespace engine
