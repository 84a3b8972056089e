// Key-value stores: SqliteStore on real files in a fresh folder per test, and
// MemoryStore against the same table of cases.
//
// Cases that need another process (the lock held by a second instance, a
// killed game, a full disk, permissions that root would bypass) run the store
// in a forked child and read its answer through a pipe.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/system/memory_store.h"
#include "engine/desktop/sqlite_store.h"
#include "tests/desktop/store_support.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;
using engine::StoredValue;
using ::testing::HasSubstr;
using store_support::ChildResult;
using store_support::kSkipCode;
using store_support::OpenOrFail;
using store_support::OtherInstance;
using store_support::ReadFile;
using store_support::RunInChild;
using store_support::RunUnprivileged;
using store_support::ScopedEnv;
using store_support::TempDir;
using store_support::WithSuffix;
using store_support::WriteFile;

// A clock for "fails fast, does not hang" checks only; the bound is generous on purpose.
using Clock = std::chrono::steady_clock;
constexpr auto kNoHang = std::chrono::seconds(5);

// Log lines are checked through TakeLogLines; standard error stays quiet.
class QuietLog : public ::testing::Environment {
public:
    // googletest runs this once before the first test of the program and TearDown once after the
    // last, so the setting covers the whole run rather than a single test.
    void SetUp() override { engine::SetLogToStderr(false); }
    void TearDown() override { engine::SetLogToStderr(true); }
};
// A namespace-scope initialiser runs before main, and environments have to be registered before
// RUN_ALL_TESTS. The constant exists for that side effect. googletest takes ownership of the
// pointer, so deleting it here would free it twice.
const auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// Takes the pending log lines and keeps those containing ERROR. Taking empties the log, so lines
// of other kinds are gone afterwards and a second call reports only what was logged in between.
// Call it once per check and keep the result.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (std::string& line : engine::TakeLogLines()) {
        if (line.find("ERROR") != std::string::npos) errors.push_back(std::move(line));
    }
    return errors;
}

// ---------------------------------------------------------------------------
// The same cases against both stores

enum class Backend { kSqlite, kMemory };

// googletest finds this function by argument-dependent lookup when it prints a parameter, so it
// must stay in the same namespace as Backend.
void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::kSqlite ? "SqliteStore" : "MemoryStore");
}

// Supplies the last part of a parameterised test's name, for example
// BothStores/StoreSemanticsTest.TypesDoNotConvert/Sqlite. googletest needs these suffixes to be
// unique and made of letters, digits and underscores.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::kSqlite ? "Sqlite" : "Memory";
}

// A value as the game writes it: the type picks SetInt, SetFloat or SetString.
using Written = std::variant<int, float, std::string>;

// A variant holds one alternative at a time and get_if gives null for the others, so exactly one
// of the three setters runs.
void Write(KeyValueStore& store, const std::string& key, const Written& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// What the store must hold after a write: int64, the float widened to double, or the text.
StoredValue Expected(const Written& value) {
    // Braces reject a narrowing conversion at compile time; int to int64 is a widening and
    // compiles.
    if (const int* i = std::get_if<int>(&value)) return std::int64_t{*i};
    // Widening a float to double is exact, so 0.3f is expected as 0.30000001192092896 and not as
    // the double 0.3. Comparing with a double literal would fail.
    if (const float* f = std::get_if<float>(&value)) return static_cast<double>(*f);
    return std::get<std::string>(value);
}

std::string JsonRecord() {
    // The two raw literals join into one line with no break between them. Backslashes stay as
    // written in a raw literal, so the text really contains \"One\", which puts both quotes and
    // backslashes through the store.
    return R"({"Coins":1250,"isAdsAllowed":true,"SoundVolume":0.30000001192092896,"isVibrationOn":false,)"
           R"("CurrentPlayerIndex":2,"_ShopData":{"Cars":[{"CarName":"Zest \"One\"","Price":0,"IsUnlocked":true,)"
           R"("IsSelected":false}]},"_RoadData":{"EasyRoads":[1,2,3],"MediumRoads":[],"HardRoads":[7]}})";
}

// The name serves as trace label and also as the key, or part of it, so two cases with the same
// name would overwrite each other.
struct RoundTrip {
    const char* name;
    Written value;
};

// The literal's type chooses the setter: 2 would go through SetInt, 2.0f goes through SetFloat and
// must come back as a float although it is a whole number. The NUL case passes its length, 6 + 1 +
// 5 = 12, because the constructor without a length would stop at the NUL and store "before". NaN
// is absent because the stores refuse it, which has its own test.
std::vector<RoundTrip> RoundTrips() {
    return {
        {"int zero", 0},
        {"int one", 1},
        {"int minus one", -1},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"float 0.3", 0.3f},
        {"float 0.1", 0.1f},
        {"float one third", 1.0f / 3.0f},
        {"float 0.5", 0.5f},
        {"float integral 2", 2.0f},
        {"float zero", 0.0f},
        {"float minus zero", -0.0f},
        {"float smallest normal", FLT_MIN},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float max", FLT_MAX},
        {"float lowest", -FLT_MAX},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"empty text", std::string()},
        {"plain text", std::string("hello")},
        {"text with quotes", std::string(R"(O'Brien said "hi" \ 'and' `left`; DROP TABLE kv; --)")},
        {"unicode text", std::string("héllo — 日本語 🚗 ç")},
        {"text with control characters", std::string("line one\nline two\ttab\r\n")},
        {"text with a NUL byte", std::string("before\0after", 12)},
        {"text that looks like a number", std::string("12")},
        {"text that looks like a float", std::string("0.3")},
        {"player record JSON", JsonRecord()},
        {"one megabyte of text", std::string(1 << 20, 'z')},
    };
}

// Runs each TEST_P body once per Backend. The bodies reach the store through the KeyValueStore
// interface alone, so a case added here has to hold for both implementations.
class StoreSemanticsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Drops lines left by earlier tests before the store is opened, so errors from opening
        // count towards this test.
        engine::TakeLogLines();
        if (GetParam() == Backend::kSqlite) {
            store_ = OpenOrFail(dir_.path() / "zestrun.db");
            // A fatal failure in SetUp makes googletest skip the test body, so store() is not
            // dereferenced while null.
            ASSERT_NE(store_, nullptr);
        } else {
            store_ = std::make_unique<MemoryStore>();
        }
    }

    KeyValueStore& store() { return *store_; }

    // Declared before store_ on purpose: members are destroyed in reverse order, so the store
    // closes its file before the folder object goes away.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

// Reads every written value back through all three getters. The getter of the matching type must
// return the value, the other two their fallback, and Raw shows which type is really held.
TEST_P(StoreSemanticsTest, TypedValuesRoundTripExactlyAndOtherTypesGiveTheFallback) {
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("key: ") + c.name;
        Write(store(), key, c.value);

        EXPECT_TRUE(store().HasKey(key));
        EXPECT_EQ(store().Raw(key), std::optional<StoredValue>(Expected(c.value)));

        // None of the cases uses these fallback values, so a getter that returns one cannot be
        // mistaken for a getter that found the value. For the text "12", GetInt must give 424242
        // and not 12.
        const int intFallback = 424242;
        const float floatFallback = 4.25f;
        const std::string textFallback = "fallback";
        if (const int* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(store().GetInt(key, intFallback), *i);
        } else {
            EXPECT_EQ(store().GetInt(key, intFallback), intFallback);
        }
        if (const float* f = std::get_if<float>(&c.value)) {
            // Exactness means the same bits, so that -0.0 and 0.3f are checked too.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store().GetFloat(key, floatFallback)),
                      std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(store().GetFloat(key, floatFallback), floatFallback);
        }
        if (const std::string* s = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(store().GetString(key, textFallback), *s);
        } else {
            EXPECT_EQ(store().GetString(key, textFallback), textFallback);
        }
    }
    // Asking for a value with the wrong getter is an ordinary miss, not an error, so the whole
    // loop must leave no ERROR line.
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

TEST_P(StoreSemanticsTest, AbsentKeysGiveTheFallback) {
    EXPECT_FALSE(store().HasKey("CurrentLevelNumber"));
    EXPECT_EQ(store().Raw("CurrentLevelNumber"), std::nullopt);
    // Without a second argument the fallbacks are 0, 0.0f and the empty string; the calls with one
    // show that it replaces them.
    EXPECT_EQ(store().GetInt("CurrentLevelNumber"), 0);
    EXPECT_EQ(store().GetInt("CurrentLevelNumber", 7), 7);
    EXPECT_EQ(store().GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(store().GetFloat("SoundVolume", 0.5f), 0.5f);
    EXPECT_EQ(store().GetString("CurrentLevelRoadBlocks"), "");
    EXPECT_EQ(store().GetString("CurrentLevelRoadBlocks", "none"), "none");
    // A key that differs by case or by a prefix is another key.
    store().SetInt("Rated", 1);
    // The near misses cover another case, a shorter prefix and a trailing space, so neither
    // folding, prefix matching nor trimming of keys would pass.
    EXPECT_FALSE(store().HasKey("rated"));
    EXPECT_FALSE(store().HasKey("Rate"));
    EXPECT_FALSE(store().HasKey("Rated "));
    EXPECT_EQ(store().GetInt("rated", -5), -5);
}

TEST_P(StoreSemanticsTest, TypesDoNotConvert) {
    // The values are ones that a lenient store could convert without loss: "12" parses as 12, 2.0f
    // is a whole number and 3 fits a float exactly. SQLite's column affinity can make such
    // conversions by itself, so the schema and the getters both matter here.
    store().SetString("text 12", "12");
    store().SetFloat("float 2", 2.0f);
    store().SetInt("int 3", 3);
    EXPECT_EQ(store().GetInt("text 12", -1), -1);
    EXPECT_EQ(store().GetFloat("text 12", -1.0f), -1.0f);
    EXPECT_EQ(store().GetInt("float 2", -1), -1);
    EXPECT_EQ(store().GetString("float 2", "x"), "x");
    EXPECT_EQ(store().GetFloat("int 3", -1.0f), -1.0f);
    EXPECT_EQ(store().GetString("int 3", "x"), "x");
}

TEST_P(StoreSemanticsTest, OverwriteReplacesTheValueAndItsType) {
    const std::string key = "NewRoad";
    // Neighbouring values differ in type except for -9 followed by 12, which covers an overwrite
    // within one type. The empty text follows a float, so an empty value must replace the old one
    // too.
    const std::vector<Written> sequence = {std::string("text"), 5, 0.75f, std::string(""), -9, 12, 1.5f};
    for (const Written& value : sequence) {
        Write(store(), key, value);
        EXPECT_EQ(store().Raw(key), std::optional<StoredValue>(Expected(value)));
    }
    store().SetString(key, "last");
    // Integers were written to this key earlier. Getting 99 and not 12 shows that the text
    // replaced the integer instead of being stored next to it.
    EXPECT_EQ(store().GetInt(key, 99), 99);
    EXPECT_EQ(store().GetString(key), "last");
}

TEST_P(StoreSemanticsTest, UnusualKeysAreDistinctKeys) {
    // The list pairs keys that differ by case or a space, and includes the empty key and both
    // kinds of quote, which would break a statement built by pasting the key into its text.
    const std::vector<std::string> keys = {"", " ", "a", "A", "a'b", "a\"b", "clé 日本", "PlayerData", "Player Data"};
    // All keys are written before any is read. If "a" and "A" were one key, the later write would
    // win and "a" would read 103 instead of 102.
    for (std::size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key [" + keys[i] + "]");
        EXPECT_EQ(store().GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
}

// Binding a null text pointer in SQLite binds NULL rather than an empty text, so the distinction
// has to be made before the bind. The last check passes a null view as the fallback, which must
// come back as an empty string as well.
TEST_P(StoreSemanticsTest, EmptyStringViewsAreEmptyTextsNotNull) {
    // A default string_view carries a null pointer; it must be stored as "".
    store().SetString("empty", std::string_view());
    EXPECT_TRUE(store().HasKey("empty"));
    EXPECT_EQ(store().Raw("empty"), std::optional<StoredValue>(std::string()));
    EXPECT_EQ(store().GetString("empty", "fallback"), "");
    EXPECT_EQ(store().GetString("absent", std::string_view()), "");
}

TEST_P(StoreSemanticsTest, NanIsRefusedWithOneErrorAndTheKeyKeepsItsValue) {
    store().SetFloat("SoundVolume", 0.5f);
    // Clears whatever the valid write logged, so the count of one below belongs to the NaN write.
    engine::TakeLogLines();
    store().SetFloat("SoundVolume", std::numeric_limits<float>::quiet_NaN());
    const std::vector<std::string> errors = ErrorLines();
    // An assertion, not an expectation, because errors[0] would be out of range on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("STORE: ERROR"));
    EXPECT_THAT(errors[0], HasSubstr("SoundVolume"));
    EXPECT_EQ(store().GetFloat("SoundVolume"), 0.5f);
    // With no earlier value to keep, a refused write must not create the key. SQLite turns a bound
    // NaN into NULL, so letting it through would not store a float.
    store().SetFloat("fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store().HasKey("fresh"));
}

INSTANTIATE_TEST_SUITE_P(BothStores, StoreSemanticsTest, ::testing::Values(Backend::kSqlite, Backend::kMemory),
                         BackendName);

// Applies the same writes to both stores and compares them over all keys after each step, so a
// divergence is reported at the write that caused it and not at the end.
TEST(StoreMatchTest, MemoryStoreHoldsWhatSqliteStoreHoldsAfterEveryStep) {
    TempDir dir;
    std::unique_ptr<SqliteStore> sqlite = OpenOrFail(dir.path() / "zestrun.db");
    ASSERT_NE(sqlite, nullptr);
    MemoryStore memory;
    // Several keys come back with a new value, and NewRoad goes from the text "2" to the integer
    // 2. Raw tells those two apart, so a store that kept the old type would differ.
    const std::vector<std::pair<std::string, Written>> steps = {
        {"PlayerData", JsonRecord()},
        {"CurrentLevelNumber", 1},
        {"NewUser", 1},
        {"CurrentLevelNumber", 2},
        {"SoundVolume", 0.3f},
        {"PlayerData", std::string("{}")},
        {"NewRoad", std::string("2")},
        {"NewRoad", 2},
        {"BGMusicIndex", -3},
        {"CurrentLevelRoadBlocks", std::string(R"({"r":[4,1,9]})")},
        {"SoundVolume", 1.0f},
    };
    std::vector<std::string> keys;
    for (const auto& [key, value] : steps) keys.push_back(key);
    // Keeps one key absent through all steps. Keys that are written later are also compared while
    // still absent, which covers the fallback path of both stores.
    keys.push_back("never written");
    for (const auto& [key, value] : steps) {
        Write(*sqlite, key, value);
        Write(memory, key, value);
        for (const std::string& k : keys) {
            SCOPED_TRACE("after writing " + key + ", key " + k);
            EXPECT_EQ(sqlite->Raw(k), memory.Raw(k));
            EXPECT_EQ(sqlite->HasKey(k), memory.HasKey(k));
            // The fallbacks -7, -7.5f and "-" do not occur among the written values, so a store
            // that finds a value cannot agree by chance with one that misses it.
            EXPECT_EQ(sqlite->GetInt(k, -7), memory.GetInt(k, -7));
            EXPECT_EQ(sqlite->GetFloat(k, -7.5f), memory.GetFloat(k, -7.5f));
            EXPECT_EQ(sqlite->GetString(k, "-"), memory.GetString(k, "-"));
        }
    }
}

// ---------------------------------------------------------------------------
// SqliteStore on real files

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TakeLogLines(); }

    TempDir dir_;
    // Initialised from dir_, so it has to be declared after it. The file itself does not exist
    // yet; each test decides how it comes into being.
    const fs::path db_ = dir_.path() / "zestrun.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    const std::vector<RoundTrip> cases = RoundTrips();
    {
        // The block ends the first store's life before the file is opened again. The open store
        // holds an exclusive lock, so a second Open while it lives would be refused.
        std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
        ASSERT_NE(store, nullptr);
        for (const RoundTrip& c : cases) Write(*store, c.name, c.value);
        // Two writes of different types to one key before closing: the second must be the one
        // found on disk, not merely the one in memory.
        store->SetInt("overwritten", 1);
        store->SetString("overwritten", "second");
    }
    std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store->Raw(c.name), std::optional<StoredValue>(Expected(c.value)));
    }
    EXPECT_EQ(store->GetString("overwritten"), "second");
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAStore) {
    // SQLite treats a file of zero bytes as a new database, so this must succeed, unlike the files
    // with foreign content further down.
    WriteFile(db_, "");
    std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    store->SetInt("NewUser", 1);
    EXPECT_EQ(store->GetInt("NewUser"), 1);
}

TEST_F(SqliteStoreTest, UsesWalWithExclusiveLockingAndNoSharedMemory) {
    {
        std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
        ASSERT_NE(store, nullptr);
        // A write is needed before looking at the side files, since the checks below are about a
        // store in use.
        store->SetString("PlayerData", JsonRecord());
        // Exclusive locking set before WAL keeps the WAL index in the process's memory.
        EXPECT_TRUE(fs::exists(WithSuffix(db_, "-wal")));
        EXPECT_FALSE(fs::exists(WithSuffix(db_, "-shm")));
    }
    // Bytes 18 and 19 of the header are the read and write versions: 2 means WAL.
    const std::string header = ReadFile(db_).substr(0, 100);
    // Guards the indexing of bytes 18 and 19 below, which would be out of range on a shorter file.
    ASSERT_EQ(header.size(), 100u);
    // The signature is 15 characters and a NUL. The explicit length 16 keeps the NUL in the
    // comparison.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    // A clean close checkpoints the WAL into the file and removes it.
    EXPECT_FALSE(fs::exists(WithSuffix(db_, "-wal")));
}

TEST_F(SqliteStoreTest, CommittedValuesSurviveAKilledGame) {
    // The store is opened in the child so that the kill takes down the process that owns it, while
    // the parent survives to inspect the files.
    const ChildResult child = RunInChild([&](std::string& out) {
        std::string error;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
        if (store == nullptr) {
            out = error;
            return 1;
        }
        store->SetString("PlayerData", JsonRecord());
        store->SetInt("CurrentLevelNumber", 7);
        store->SetFloat("SoundVolume", 0.3f);
        // No destructor, no checkpoint: the commits live only in the -wal file.
        raise(SIGKILL);
        // Reached only if the signal did not end the process; the parent then sees no SIGKILL and
        // stops at its assertion.
        return 2;
    });
    ASSERT_EQ(child.signal, SIGKILL) << child.output;
    // A normal close removes this file, so its presence confirms that the child died without
    // closing. Otherwise the reads below would say nothing about recovery.
    EXPECT_TRUE(fs::exists(WithSuffix(db_, "-wal")));

    // Opening replays the commits left in the write-ahead log, so the three values must all be
    // there.
    std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("PlayerData"), JsonRecord());
    EXPECT_EQ(store->GetInt("CurrentLevelNumber"), 7);
    EXPECT_EQ(store->GetFloat("SoundVolume"), 0.3f);
}

TEST_F(SqliteStoreTest, ASecondConnectionFailsFastAndClearly) {
    std::unique_ptr<SqliteStore> first = OpenOrFail(db_);
    ASSERT_NE(first, nullptr);
    first->SetInt("CurrentLevelNumber", 3);

    std::string error;
    const auto start = Clock::now();
    // The refusal must also work inside one process, where the kernel's per-process file locks
    // alone would not separate two connections. The name passed here is the one the message below
    // is expected to contain.
    std::unique_ptr<SqliteStore> second = SqliteStore::Open(db_, error, "Zestrun");
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(second, nullptr);
    EXPECT_THAT(error, HasSubstr(db_.string()));
    EXPECT_THAT(error, HasSubstr("is in use by another Zestrun process"));
    EXPECT_LT(elapsed, kNoHang);

    // The first store is untouched and keeps working.
    first->SetInt("CurrentLevelNumber", 4);
    EXPECT_EQ(first->GetInt("CurrentLevelNumber"), 4);
    // Gives up the lock; with the first store still open this third Open would be refused like the
    // second. The value 4 was written after the refusal, so finding it shows the failed attempt
    // did no harm.
    first.reset();
    std::unique_ptr<SqliteStore> third = OpenOrFail(db_);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetInt("CurrentLevelNumber"), 4);
}

TEST_F(SqliteStoreTest, ASecondProcessFailsFastAndClearly) {
    OtherInstance other(db_);
    // Without a holder the Open below would simply succeed, so a failed setup is reported as such
    // and not as a locking error.
    ASSERT_TRUE(other.holding()) << "the other process could not open " << db_;

    std::string error;
    const auto start = Clock::now();
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error, "Zestrun");
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(store, nullptr);
    EXPECT_THAT(error, HasSubstr(db_.string()));
    EXPECT_THAT(error, HasSubstr("is in use by another Zestrun process"));
    EXPECT_THAT(error, HasSubstr("quit the other instance"));
    // The message must fit on one line, so it may not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_LT(elapsed, kNoHang);

    // Once the other instance has exited, the file opens and holds what it wrote.
    other.Release();
    store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("OtherInstance"), 1);
}

// The kernel drops a process's file locks when it ends, however it ends. A lock kept as a marker
// file would outlast the kill and shut the player out of the next start.
TEST_F(SqliteStoreTest, ALockLeftByAKilledGameIsGone) {
    const ChildResult child = RunInChild([&](std::string& out) {
        std::string error;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
        out = error;
        // Killing right after a successful Open leaves the lock held with nothing saved. The
        // return of 1 stands for a failed Open, whose message is already in out.
        if (store != nullptr) raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(child.signal, SIGKILL) << child.output;
    EXPECT_NE(OpenOrFail(db_), nullptr);
}

// The content is a std::string because one case contains a NUL byte, at which a plain C string
// would end.
struct NotADatabase {
    const char* name;
    std::string bytes;
};

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseFailsAndIsLeftAlone) {
    // The last case is 16 + 4080 = 4096 bytes whose signature says format 2 where SQLite writes 3,
    // so it is close to a database without being one. The long text shows that size alone does not
    // make a file acceptable.
    const std::vector<NotADatabase> cases = {
        {"short text", "this is a text file, not a database\n"},
        {"long text", std::string(20000, 'a')},
        {"JSON", JsonRecord()},
        {"a damaged SQLite header", std::string("SQLite format 2\0", 16) + std::string(4080, '\x01')},
    };
    for (const NotADatabase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(db_, c.bytes);
        std::string error;
        EXPECT_EQ(SqliteStore::Open(db_, error, "Zestrun"), nullptr);
        EXPECT_THAT(error, HasSubstr(db_.string()));
        EXPECT_THAT(error, HasSubstr("is not a Zestrun database"));
        EXPECT_THAT(error, HasSubstr("move it aside"));
        // Comparing the full content shows that the refused Open wrote nothing: the file may be
        // something the player wants to keep, and the message asks for it to be moved, not
        // deleted.
        EXPECT_EQ(ReadFile(db_), c.bytes);
        EXPECT_FALSE(fs::exists(WithSuffix(db_, "-wal")));
    }
}

TEST_F(SqliteStoreTest, APathThatCannotBeOpenedFailsClearly) {
    const fs::path inMissingFolder = dir_.path() / "missing" / "zestrun.db";
    const fs::path aFolder = dir_.path() / "folder.db";
    fs::create_directory(aFolder);
    // Each pair is a path and the reason expected for it. The check joins them with the fixed
    // beginning of the message, so the reason must directly follow the path and a colon.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {inMissingFolder, "its folder " + inMissingFolder.parent_path().string() + " does not exist"},
        {aFolder, "it is a folder, not a file"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(SqliteStore::Open(file, error), nullptr);
        EXPECT_THAT(error, HasSubstr("cannot open or create " + file.string() + ": " + reason));
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The refusal must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
}

TEST_F(SqliteStoreTest, AFolderThatIsNotWritableFailsClearly) {
    const fs::path folder = dir_.path() / "read-only";
    fs::create_directory(folder);
    // The child runs without privileges, so it needs to be able to pass through the parent folder;
    // 0755 allows that. 0555 on the inner folder then lets it enter but not create a file, which
    // is the one obstacle under test.
    fs::permissions(dir_.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0555));
    const fs::path file = folder / "zestrun.db";
    const ChildResult child = RunUnprivileged([&](std::string& out) {
        if (access(folder.c_str(), X_OK) != 0) return kSkipCode;  // cannot even reach it: not this case
        if (access(folder.c_str(), W_OK) == 0) return kSkipCode;  // permissions do not apply here
        std::string error;
        const bool opened = SqliteStore::Open(file, error) != nullptr;
        out = error;
        // Zero means the Open was refused as wanted, and 1 means it wrongly succeeded. The skip
        // code is kept apart so that the parent can tell an unsuitable environment from a failure.
        return opened ? 1 : 0;
    });
    if (child.exitCode == kSkipCode) GTEST_SKIP() << "no read-only folder can be made here: " << child.output;
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_THAT(child.output, HasSubstr("cannot open or create " + file.string()));
    EXPECT_THAT(child.output, HasSubstr("Permission denied"));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SqliteStoreTest, ADatabaseThatIsNotWritableFailsClearly) {
    {
        // Creates a valid database with the parent's rights and closes it at the end of the block,
        // so the child meets a complete file and no lock.
        std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coins", 10);
    }
    const std::string before = ReadFile(db_);
    fs::permissions(dir_.path(), fs::perms(0755));
    // 0644 lets other users read the file but not write it, so the child gets past reading and
    // fails for want of write permission.
    fs::permissions(db_, fs::perms(0644));
    const ChildResult child = RunUnprivileged([&](std::string& out) {
        if (access(db_.c_str(), R_OK) != 0) return kSkipCode;
        if (access(db_.c_str(), W_OK) == 0) return kSkipCode;  // permissions do not apply here
        std::string error;
        const bool opened = SqliteStore::Open(db_, error) != nullptr;
        out = error;
        return opened ? 1 : 0;
    });
    if (child.exitCode == kSkipCode) GTEST_SKIP() << "no read-only file can be made here: " << child.output;
    ASSERT_EQ(child.exitCode, 0) << child.output;
    EXPECT_THAT(child.output, HasSubstr(db_.string() + " is read-only"));
    // The bytes were taken before the attempt, so equality shows that the refused Open left the
    // database as it was.
    EXPECT_EQ(ReadFile(db_), before);
}

TEST_F(SqliteStoreTest, AFailedWriteLogsOneErrorKeepsTheOldValueAndDoesNotStopTheStore) {
    // A file size limit makes the disk "full" for this process only: a write
    // past it fails with EFBIG, which SQLite reports as SQLITE_FULL.
    const ChildResult child = RunInChild([&](std::string& out) {
        signal(SIGXFSZ, SIG_IGN);  // fail the write instead of ending the process
        std::string error;
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(db_, error);
        if (store == nullptr) {
            out = error;
            return 1;
        }
        store->SetString("PlayerData", "before");
        // Empties the log so that the lines collected after the failing write come from that
        // write.
        engine::TakeLogLines();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The soft limit alone is lowered. The hard limit stays as it was, so the process may
        // raise the soft one again later without extra rights.
        const rlim_t saved = limit.rlim_cur;
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkipCode;
        // The text has 1,048,576 bytes against a limit of 65,536, so it cannot fit whatever the
        // file already holds.
        store->SetString("PlayerData", std::string(1 << 20, 'x'));
        const std::vector<std::string> lines = engine::TakeLogLines();
        std::ostringstream report;
        // The report is read by position: the number of log lines, the lines themselves, the value
        // after the failure, the value after recovery, and the later line count.
        report << lines.size() << '\n';
        for (const std::string& line : lines) report << line << '\n';
        report << store->GetString("PlayerData") << '\n';
        limit.rlim_cur = saved;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Space is back: the store writes again.
        store->SetString("PlayerData", "after");
        // Since C++17 the operands of << are evaluated from left to right, so the log is counted
        // after the read and would include an error from it.
        report << store->GetString("PlayerData") << '\n' << engine::TakeLogLines().size() << '\n';
        out = report.str();
        return 0;
    });
    if (child.exitCode == kSkipCode) GTEST_SKIP() << "cannot limit the file size here";
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal << ": " << child.output;
    std::istringstream report(child.output);
    std::string count, line, afterFailure, afterRecovery, laterLines;
    // These five reads fit a report with exactly one log line. With another count the later fields
    // shift, which is why the count's failure message prints the whole output.
    std::getline(report, count);
    std::getline(report, line);
    std::getline(report, afterFailure);
    std::getline(report, afterRecovery);
    std::getline(report, laterLines);
    EXPECT_EQ(count, "1") << child.output;
    EXPECT_THAT(line, HasSubstr("STORE: ERROR: could not save \"PlayerData\" (SetString) to " + db_.string()));
    EXPECT_THAT(line, HasSubstr("keeps its previous value"));
    EXPECT_EQ(afterFailure, "before");
    EXPECT_EQ(afterRecovery, "after");
    EXPECT_EQ(laterLines, "0");

    // The child's store was destroyed when its function returned, so the parent can open the file.
    // This shows that the recovered write reached the disk and not just the child's own view.
    std::unique_ptr<SqliteStore> store = OpenOrFail(db_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("PlayerData"), "after");
}

}  // namespace
