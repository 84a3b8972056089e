// The store against damaged files, two games at once and writes that fail
// half-way: a damaged file is refused at open and left as it is, exactly one
// of two simultaneous opens wins, and a batch is stored whole or not at all,
// whether its second write fails or the process is killed anywhere in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "tests/desktop/store_support.h"
#include "tests/support/quiet_log.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoreRead;
using store_support::OpenOrFail;
using store_support::ReadFile;
using store_support::RunInChild;
using store_support::TempDir;
using store_support::WriteFile;
using ::testing::HasSubstr;

constexpr const char* kRecord = R"({"Coins":152,"isAdsAllowed":true,"SoundVolume":0.5,"isVibrationOn":true})";

// Runs one statement on the file with SQLite itself, as a tool (or a test's trigger) would.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

class StoreDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
        ASSERT_NE(store, nullptr);
        store->SetString("PlayerData", kRecord);
        store->SetInt("CurrentLevelNumber", 12);
    }
    TempDir dir_;
    fs::path db_ = dir_.path() / "zestrun.db";
    testing_support::QuietLog quiet_;
};

// A file the quick check finds damaged is refused at open, in one line that
// says so and names it, and not a byte of it changes. The first case is the
// one that used to read as "no record" and had the initial record written
// over the player's 152 coins.
TEST_F(StoreDamageTest, ADamagedFileIsRefusedAtOpenAndLeftAsItIs) {
    const std::string good = ReadFile(db_);
    // The cell: its payload's length, the record's header (its length, the key's type, the value's type in
    // two bytes), then the key and the value.
    const std::size_t cell = good.find(std::string("PlayerData") + kRecord) - 5;
    ASSERT_LT(cell, good.size());
    const std::size_t pageSize = 4096;
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"a flipped bit in the header of the record's cell", [&](std::string& b) { b[cell + 1] ^= 0x40; }},
        {"a flipped bit in the value's type", [&](std::string& b) { b[cell + 4] ^= 0x02; }},
        {"cut to its first page", [&](std::string& b) { b.resize(pageSize); }},
        {"cut in the middle of a page", [&](std::string& b) { b.resize(pageSize + 1000); }},
        {"the table's page zeroed", [&](std::string& b) { std::fill_n(b.begin() + pageSize, pageSize, '\0'); }},
        {"the page count of the header raised", [&](std::string& b) { b[31] = 9; }},
        {"the cell's length pointing past the page", [&](std::string& b) { b[cell] = '\x7f'; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        WriteFile(db_, bytes);
        std::string error;
        const std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_THAT(error, HasSubstr(db_.string() + " is damaged"));
        EXPECT_THAT(error, HasSubstr("move it aside"));
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(ReadFile(db_), bytes);
    }
}

// Damage swept bit by bit over the record's cell: every open either refuses
// the file, or reads the record (perhaps changed: its reader then judges it),
// or fails the read. When the read finds no record (a flip that turns the
// key into a blob, which SQLite's check cannot tell from a real one), the
// damaged row still stays in the file after the initial record is written.
TEST_F(StoreDamageTest, NoDamageToTheRecordsCellLosesIt) {
    const std::string good = ReadFile(db_);
    const std::size_t cell = good.find(std::string("PlayerData") + kRecord) - 5;
    ASSERT_LT(cell, good.size());
    int refused = 0;
    for (std::size_t at = cell; at < cell + 24; ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            WriteFile(db_, bytes);
            std::string error;
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
            if (!store) {
                ++refused;
                EXPECT_THAT(error, HasSubstr(db_.string()));
                EXPECT_EQ(ReadFile(db_), bytes);
                continue;
            }
            if (store->Read("PlayerData").status != StoreRead::Status::Absent) continue;
            store->SetString("PlayerData", "{}");
            store.reset();
            EXPECT_NE(ReadFile(db_).find(bytes.substr(cell + 15, 40)), std::string::npos);
        }
    }
    EXPECT_GT(refused, 0);
}

// Two games started on one folder at the same moment: exactly one runs, the
// other says why. (Both used to refuse now and then: each took SQLite's shared
// lock and waited for the other to let go of it.)
TEST_F(StoreDamageTest, OfTwoSimultaneousOpensExactlyOneWins) {
    constexpr int kRounds = 12;
    // Shared by the two children: both wait at the gate until both are there, so that they open within
    // microseconds of each other, and the winner holds on until the loser has had its answer.
    struct Shared {
        std::atomic<int> ready{0};
        std::atomic<int> gate{0};
        std::atomic<int> answered{0};
    };
    for (int round = 0; round < kRounds; ++round) {
        void* page = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(page, MAP_FAILED);
        Shared* shared = new (page) Shared;
        const auto contender = [&](std::string& out) {
            ++shared->ready;
            while (shared->gate == 0) {
            }
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, out, "Zestrun");
            ++shared->answered;
            const auto start = std::chrono::steady_clock::now();
            while (store && shared->answered < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return store ? 0 : 1;
        };
        std::vector<store_support::ChildResult> results(2);
        std::thread first([&] { results[0] = RunInChild(contender); });
        std::thread second([&] { results[1] = RunInChild(contender); });
        while (shared->ready < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shared->gate = 1;
        first.join();
        second.join();
        munmap(page, sizeof(Shared));
        const int winners = (results[0].exitCode == 0) + (results[1].exitCode == 0);
        ASSERT_EQ(winners, 1) << "round " << round << ": " << results[0].output << " | " << results[1].output;
        const std::string& loser = results[0].exitCode == 0 ? results[1].output : results[0].output;
        EXPECT_THAT(loser, HasSubstr("is in use by another Zestrun process"));
    }
}

// The data folder's lock: one holder at a time, in this process or another, and free again once released.
TEST_F(StoreDamageTest, TheDataFolderIsHeldByOneGame) {
    std::string error;
    std::unique_ptr<engine::DataDirLock> held = engine::DataDirLock::Take(dir_.path(), error, "zestrun", "Zestrun");
    ASSERT_NE(held, nullptr) << error;
    const store_support::ChildResult other = RunInChild(
        [&](std::string& out) { return engine::DataDirLock::Take(dir_.path(), out, "zestrun", "Zestrun") ? 0 : 1; });
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_THAT(other.output, HasSubstr(db_.string() + " is in use by another Zestrun process"));
    held.reset();
    EXPECT_NE(engine::DataDirLock::Take(dir_.path(), error, "zestrun", "Zestrun"), nullptr) << error;
}

// The second write of a batch fails (a trigger stands in for a full disk or a
// kill): neither write is stored, the keys keep their values, the store says
// so, and it goes on storing later writes.
TEST_F(StoreDamageTest, ABatchWhoseSecondWriteFailsStoresNeither) {
    Sql(db_,
        "CREATE TRIGGER full BEFORE UPDATE ON kv WHEN new.key = 'CurrentLevelNumber' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    engine::TakeLogLines();
    store->BeginBatch();
    EXPECT_TRUE(store->SetString("PlayerData", R"({"Coins":2})"));
    EXPECT_FALSE(store->SetInt("CurrentLevelNumber", 13));
    EXPECT_FALSE(store->SetString("PlayerData", R"({"Coins":3})"));  // after the failure: not tried
    EXPECT_FALSE(store->EndBatch());
    EXPECT_EQ(store->GetString("PlayerData"), kRecord);
    EXPECT_EQ(store->GetInt("CurrentLevelNumber"), 12);
    const std::vector<std::string> lines = engine::TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("could not save \"CurrentLevelNumber\""));
    EXPECT_THAT(lines[0], HasSubstr("and so do the other keys written with it"));

    // Nested batches commit once, at the outermost end.
    store->BeginBatch();
    store->BeginBatch();
    EXPECT_TRUE(store->SetString("PlayerData", R"({"Coins":4})"));
    EXPECT_TRUE(store->EndBatch());
    EXPECT_TRUE(store->EndBatch());
    store.reset();
    store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("PlayerData"), R"({"Coins":4})");
    EXPECT_EQ(store->GetInt("CurrentLevelNumber"), 12);
}

// A game killed at a random moment of a stream of batches, each of which
// moves coins from one key to another: whatever the moment, the two keys
// always add up, so no batch was ever stored half.
TEST_F(StoreDamageTest, AKillAnywhereInABatchLeavesItWholeOrAbsent) {
    std::mt19937 rng(26);
    constexpr int kKills = 12;
    for (int round = 0; round < kKills; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            engine::SetLogToStderr(false);
            std::string error;
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
            if (!store) _exit(1);
            for (int i = 0;; ++i) {
                const int wallet = store->GetInt("Wallet", 1000);
                store->BeginBatch();
                store->SetInt("Wallet", wallet - 1);
                store->SetInt("Spent", 1000 - (wallet - 1));
                store->EndBatch();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(rng)));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Wallet", 1000) + store->GetInt("Spent", 0), 1000) << "kill " << round;
    }
}

// A FIFO or a device where the database goes is refused at open, in one line, without waiting for a reader.
TEST_F(StoreDamageTest, AFileThatIsNotARegularFileIsRefused) {
    const fs::path fifo = dir_.path() / "fifo.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& file : {fifo, fs::path("/dev/null")}) {
        std::string error;
        EXPECT_EQ(SqliteStore::Open(file, error), nullptr) << file;
        EXPECT_THAT(error, HasSubstr(file.string() + " is not a regular file")) << file;
    }
}

}  // namespace
