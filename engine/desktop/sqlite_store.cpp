#include "engine/desktop/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "STORE";

// Long enough to ride over a lock held for an instant, short enough that a
// second instance of the game fails at once with a clear error, not a hang.
constexpr int kBusyTimeoutMs = 250;
constexpr int kLockPollMs = 5;

// The value column has no declared type (no affinity): SQLite keeps each value
// in the type it was bound with, and never converts "12" to 12 or 2.0 to 2.
constexpr const char* kLockAndCreate =
    "BEGIN EXCLUSIVE;"
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "COMMIT;";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    const char* bytes = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// SQLite's message for the failure `rc` on `db`, with the OS error for the codes that come from one.
std::string Detail(sqlite3* db, int rc) {
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    const bool fromOs =
        primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY;
    const int osError = db != nullptr && fromOs ? sqlite3_system_errno(db) : 0;
    if (osError != 0) detail.append(" (").append(std::strerror(osError)).append(")");
    return detail;
}

// Why a file cannot be opened, from the file system: SQLite's own errno is
// often that of its last fallback (a read-only open), not of the real cause.
std::string WhyCannotOpen(sqlite3* db, int rc, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    if (fs::is_directory(file, ec)) return "it is a folder, not a file";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "its folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    if (!fs::exists(file, ec) && access(folder.c_str(), W_OK | X_OK) != 0) {
        return "it cannot be created in " + folder.string() + " (" + std::strerror(errno) + ")";
    }
    if (access(file.c_str(), R_OK | W_OK) != 0) return std::strerror(errno);
    return Detail(db, rc);
}

// "GAME what", or "what" when the application named no game.
std::string Of(std::string_view game, const char* what) {
    return game.empty() ? std::string(what) : std::string(game) + " " + what;
}

// One line for an open that failed: what failed, the path, and what to do.
std::string DescribeOpenFailure(sqlite3* db, int rc, const std::string& path, std::string_view game) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return path + " is in use by another " + Of(game, "process") +
                   ": quit the other instance of the game (or wait for it to exit), then start again";
        case SQLITE_NOTADB:
            return path + " is not a " + Of(game, "database") +
                   " (not an SQLite file): move it aside, then start again to create a new one";
        case SQLITE_CORRUPT:
            return path + " is damaged (" + Detail(db, rc) + "): move it aside, then start again to create a new one";
        case SQLITE_CANTOPEN:
            return "cannot open or create " + path + ": " + WhyCannotOpen(db, rc, path) +
                   "; check that its folder exists and is writable, or choose another data folder";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return path + " is read-only (" + Detail(db, rc) +
                   "): make the file and its folder writable, or choose another data folder";
        case SQLITE_FULL:
            return "cannot open " + path + ": the disk is full; free some space, then start again";
        default:
            return "cannot open " + path + ": " + Detail(db, rc);
    }
}

// What to do about a write that failed, by its error code.
const char* WriteHint(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "; free some disk space";
        case SQLITE_IOERR:
            return "; check the disk";
        case SQLITE_READONLY:
            return "; make the data folder writable";
        default:
            return "";
    }
}

// Runs one statement to its end; `firstValue` receives the text of the first row's first column.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (firstValue != nullptr && firstValue->empty() && text != nullptr) {
            *firstValue = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(stmt);  // keeps the step's error message on the connection
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string& error,
                                               std::string_view game) {
    const std::string path = file.string();
    // Before SQLite opens it: a pipe or a device is no database, and SQLite would only say "disk I/O error".
    std::error_code ec;
    if (const auto status = std::filesystem::status(file, ec); std::filesystem::exists(status) &&
                                                               !std::filesystem::is_regular_file(status) &&
                                                               !std::filesystem::is_directory(status)) {
        error = path + " is not a regular file: move it aside, then start again to create a new database";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = DescribeOpenFailure(db, rc, path, game);
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection and closes it on every early return.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, file));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // SQLite quietly opens a file it may not write read-only; the game needs to write.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = path + " is read-only: make the file and its folder writable, or choose another data folder";
        return nullptr;
    }

    if (!store->Lock(error, game)) return nullptr;

    // Exclusive locking must be set before the first access in WAL mode: the
    // connection then keeps the WAL index in its own memory (no -shm file) and
    // holds the file's lock until it closes, so a second instance of the game
    // cannot open the file and overwrite this one's player record.
    // sqlite3_open reads nothing, so the journal_mode pragma is the first read
    // of the file: that is where a text file shows up as SQLITE_NOTADB.
    std::string mode;
    if ((rc = Run(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) {
        error = DescribeOpenFailure(db, rc, path, game);
        return nullptr;
    }
    if ((rc = Run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        error = DescribeOpenFailure(db, rc, path, game);
        return nullptr;
    }
    if (mode != "wal") {
        error = "cannot use write-ahead logging for " + path + " (journal mode stays \"" + mode +
                "\"): keep the data folder on a local disk";
        return nullptr;
    }
    // Durability: in WAL mode a commit appends its pages to the -wal file with
    // write() before the call returns; with synchronous=NORMAL there is no
    // fsync per commit, but the written pages sit in the OS page cache, which
    // outlives the game's process. So a crash or kill of the game loses no
    // committed Set; only an OS crash or power loss can lose the last commits
    // (the database stays consistent: SQLite drops an incomplete WAL tail).
    // FULL would fsync every commit, about ten times slower on this disk.
    if ((rc = Run(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
        error = DescribeOpenFailure(db, rc, path, game);
        return nullptr;
    }
    // Take the exclusive lock now, not at the first Set, so that a second
    // instance fails here, before the game starts.
    if ((rc = sqlite3_exec(db, kLockAndCreate, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        error = DescribeOpenFailure(db, rc, path, game);
        return nullptr;
    }
    if (!store->Check(error, game) || !store->Prepare(error)) return nullptr;

    Log(kTag, "opened " + path);
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    // Closing the last connection checkpoints the WAL into the file and removes it.
    if (sqlite3_close(db_) != SQLITE_OK) {
        LogError(kTag, "could not close " + file_.string() + ": " + sqlite3_errmsg(db_));
    }
    if (lockFd_ >= 0) close(lockFd_);  // after SQLite: closing any descriptor of the file drops its POSIX locks
}

bool SqliteStore::Lock(std::string& error, std::string_view game) {
    // SQLite's own exclusive mode takes a shared lock at the first read and
    // upgrades it at the first write: two games opening at the same moment
    // both hold the shared one, wait for each other and both give up. One
    // flock taken before SQLite reads anything lets exactly one through.
    const std::string path = file_.string();
    lockFd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (lockFd_ < 0 || fstat(lockFd_, &info) != 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file: move it aside, then start again to create a new database";
        return false;
    }
    // Like SQLite's busy timeout: a game that is just closing lets go within it.
    for (int waited = 0;; waited += kLockPollMs) {
        if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock " + path + ": " + std::strerror(errno);
            return false;
        }
        if (waited >= kBusyTimeoutMs) {
            error = DescribeOpenFailure(db_, SQLITE_BUSY, path, game);
            return false;
        }
        usleep(kLockPollMs * 1000);
    }
}

bool SqliteStore::Check(std::string& error, std::string_view game) {
    // Every page once, before anything is written: a damaged file is left as
    // it is, rather than read as "no record" and written over. A few pages
    // cost well under a millisecond.
    std::string verdict;
    const int rc = Run(db_, "PRAGMA quick_check(1)", &verdict);
    if (rc != SQLITE_OK) {
        error = DescribeOpenFailure(db_, rc, file_.string(), game);
        return false;
    }
    if (verdict != "ok") {
        // The check's report runs over several lines; the error is one.
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        error = file_.string() + " is damaged (" + verdict +
                "): it is left as it is; move it aside, then start again to create a new one";
        return false;
    }
    return true;
}

bool SqliteStore::Prepare(std::string& error) {
    // Persistent: the statements live as long as the store and are only reset between uses.
    for (auto [sql, stmt] : {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_}}) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            error = file_.string() + " has no usable key-value table (" + Detail(db_, rc) +
                    "): move it aside, then start again to create a new one";
            return false;
        }
    }
    return true;
}

StoreRead SqliteStore::Read(std::string_view key) const {
    StoreRead read;
    int rc = BindText(select_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        read.status = StoreRead::Status::Found;
        switch (sqlite3_column_type(select_, 0)) {
            case SQLITE_INTEGER:
                read.value = std::int64_t{sqlite3_column_int64(select_, 0)};
                break;
            case SQLITE_FLOAT:
                read.value = sqlite3_column_double(select_, 0);
                break;
            default: {
                // TEXT, or a BLOB (or a NULL another program wrote despite the table's rule): never written
                // through this interface as such, but it is what the key holds, so it is handed back as its
                // bytes, not as no value at all, which would let the next write replace it unread.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 0));
                const int size = sqlite3_column_bytes(select_, 0);
                if (bytes == nullptr && size > 0) {
                    rc = SQLITE_NOMEM;
                    break;
                }
                read.value = std::string(bytes ? bytes : "", static_cast<std::size_t>(size));
            }
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        read = {StoreRead::Status::Failed,
                {},
                "could not read \"" + std::string(key) + "\" from " + file_.string() + ": " + Detail(db_, rc)};
        LogError(kTag, read.error);
    }
    sqlite3_reset(select_);
    return read;
}

bool SqliteStore::SetInt(std::string_view key, int value) {
    return Upsert(key, sqlite3_bind_int64(upsert_, 2, value), "SetInt");
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite would turn NaN into NULL; refuse it rather than lose the key.
        LogError(kTag, "could not save \"" + std::string(key) + "\" (SetFloat): NaN cannot be stored; the key keeps " +
                           "its previous value");
        return false;
    }
    return Upsert(key, sqlite3_bind_double(upsert_, 2, static_cast<double>(value)), "SetFloat");
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return Upsert(key, BindText(upsert_, 2, value), "SetString");
}

bool SqliteStore::Upsert(std::string_view key, int bindRc, const char* setter) {
    // Outside a batch the step is its own transaction, committed when it returns.
    if (batchDepth_ > 0) {
        ++batchWrites_;
        if (batchFailed_) {
            sqlite3_clear_bindings(upsert_);
            return false;  // the batch rolls back anyway; its first failure has been logged
        }
    }
    int rc = bindRc;
    if (rc == SQLITE_OK) rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc == SQLITE_DONE) return true;
    // SQLite has rolled the statement back: the key keeps its previous value.
    LogError(kTag, "could not save \"" + std::string(key) + "\" (" + setter + ") to " + file_.string() + ": " +
                       Detail(db_, rc) + "; the key keeps its previous value" +
                       (batchDepth_ > 0 ? ", and so do the other keys written with it" : "") + WriteHint(rc));
    batchFailed_ = batchDepth_ > 0;
    return false;
}

void SqliteStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    batchWrites_ = 0;
    // IMMEDIATE: the write lock now, so no write of the batch meets a busy file half-way. The store holds the
    // file exclusively, so this cannot wait; should it fail, the first write of the batch fails and says why.
    const int rc = Run(db_, "BEGIN IMMEDIATE");
    batchFailed_ = rc != SQLITE_OK;
    if (batchFailed_)
        LogError(kTag, "could not begin a transaction in " + file_.string() + ": " + Detail(db_, rc) +
                           "; the writes made with it are not stored" + WriteHint(rc));
}

bool SqliteStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return !batchFailed_;
    int rc = SQLITE_OK;
    if (!batchFailed_ && (rc = Run(db_, "COMMIT")) != SQLITE_OK) {
        LogError(kTag, "could not commit " + std::to_string(batchWrites_) + " writes to " + file_.string() + ": " +
                           Detail(db_, rc) + "; every key keeps its previous value" + WriteHint(rc));
        batchFailed_ = true;
    }
    // A full disk or an I/O error may already have rolled the transaction back.
    if (batchFailed_ && sqlite3_get_autocommit(db_) == 0) Run(db_, "ROLLBACK");
    const bool stored = !batchFailed_;
    batchFailed_ = false;
    return stored;
}

}  // namespace engine
