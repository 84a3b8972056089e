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
// - A read that fails (I/O, a damaged page) is Read()'s Failed, with one
//   "STORE" error line: never taken for an absent key.
// - Every Set is committed when it returns (WAL, synchronous=NORMAL): it
//   survives a crash of the game; an OS crash or power loss may lose the last
//   commits, never the file's consistency.
// - The store holds an exclusive lock on the file from Open() until it is
//   destroyed: a second process (or connection) opening the same file fails
//   at once with "... is in use by another GAME process ...", GAME the name
//   the application gives Open (the engine knows no game). The lock is one
//   flock() taken before SQLite reads the file, so of two games started at
//   the same moment exactly one gets it.
// - Open() refuses what is not a regular file, and a database that SQLite's
//   quick check finds damaged ("... is damaged (...)"): it is left as it is.
// - A write that fails (disk full, I/O error) logs one "STORE" error line,
//   keeps the previous value and returns false; nothing throws. In a batch,
//   the first failure rolls the whole batch back at EndBatch().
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
    // names the application's `game` where it helps ("another GAME process"; empty: "another process").
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string& error,
                                             std::string_view game = {});

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    StoreRead Read(std::string_view key) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;

    void BeginBatch() override;
    bool EndBatch() override;

private:
    SqliteStore(sqlite3* db, std::filesystem::path file);

    bool Lock(std::string& error, std::string_view game);                                    // the file's flock, before the first read
    bool Check(std::string& error, std::string_view game);                                    // SQLite's quick check of every page
    bool Prepare(std::string& error);                                   // the two statements, once, at open
    bool Upsert(std::string_view key, int bindRc, const char* setter);  // runs the bound upsert, logs a failure

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;  // SELECT value WHERE key = ?1; reset after every use
    sqlite3_stmt* upsert_ = nullptr;  // INSERT ... ON CONFLICT DO UPDATE; ?1 key, ?2 value of any type
    std::filesystem::path file_;      // for log lines
    int lockFd_ = -1;           // holds the flock; closed after SQLite (closing it first would drop SQLite's locks)
    int batchDepth_ = 0;        // BeginBatch calls not yet ended
    int batchWrites_ = 0;       // writes in the open batch
    bool batchFailed_ = false;  // a write of the open batch failed: it rolls back
};

}  // namespace engine
