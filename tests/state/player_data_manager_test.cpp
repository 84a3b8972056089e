// The data manager in a running "GameScene": the first run, a restart on the
// same database file, scene reloads, and stored texts that cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/desktop/sqlite_store.h"
#include "engine/system/memory_store.h"
#include "game/state/record_check.h"
#include "state_scene.h"
#include "support/live.h"

namespace zestrun {
namespace {

using engine::MemoryStore;
using engine::SqliteStore;
using engine::StoredValue;
using state_test::ConfiguredRecord;
using state_test::GameSceneTest;
using state_test::Probe;
using state_test::TempDir;

class PlayerDataManagerTest : public GameSceneTest {
protected:
    std::unique_ptr<SqliteStore> OpenStore() {
        std::string error;
        auto store = SqliteStore::Open(dir_.path() / "zestrun.db", error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // The text under `key` in `store`, or nullopt when the key is absent or holds no text.
    static std::optional<std::string> Text(const engine::KeyValueStore& store, const std::string& key) {
        const std::optional<StoredValue> raw = store.Raw(key);
        if (!raw || !std::holds_alternative<std::string>(*raw)) return std::nullopt;
        return std::get<std::string>(*raw);
    }

    TempDir dir_;
};

TEST_F(PlayerDataManagerTest, FirstStartSavesTheInitialRecordBeforeAnyStartAndTheNextStartReadsItBack) {
    const PlayerData configured = initial;
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        StartGame(*store);
        // The scene's first Start (and every other) finds the record saved.
        EXPECT_THAT(Probe::recordAtStart, ::testing::ElementsAre(ToJson(configured), ToJson(configured)));
        EXPECT_EQ(Record(), configured);
        engine_.reset();
    }

    // The next application run, on the same file: a scene configured differently
    // shows that the record comes from storage.
    initial.Coins = 999;
    initial._ShopData.Cars.clear();
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    StartGame(*store);
    EXPECT_EQ(Record(), configured);
    EXPECT_EQ(Text(*store, "PlayerData"), ToJson(configured));
}

TEST_F(PlayerDataManagerTest, ChangesSavedDuringARunAreThereAtTheNextRun) {
    PlayerData expected = initial;
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        StartGame(*store);
        Record()._ShopData.Cars[2].IsUnlocked = true;  // bought; the purchase saves through the wallet
        Record()._RoadData.EasyRoads = {4};            // a pool change rides along with the next save
        LivePart<CoinsManager>()->PurchaseOf(30);
        expected = Record();
        engine_.reset();
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    StartGame(*store);
    EXPECT_EQ(Record(), expected);
    EXPECT_EQ(Record().Coins, 10);
}

TEST_F(PlayerDataManagerTest, SceneReloadKeepsTheRecordInMemoryAndTheLaterCopyRemovesItself) {
    MemoryStore store;
    StartGame(store);
    PlayerDataManager* const first = LivePart<PlayerDataManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Probe::awakes, 2);

    // Not saved: only the next save for another reason takes a pool change to storage.
    Record()._RoadData.MediumRoads.push_back(11);
    first->RatePopupClosed = true;
    const PlayerData inMemory = Record();
    // What storage holds now differs from memory; a reload that read it would lose the pool change.
    const std::string stored = ToJson(ConfiguredRecord());
    store.SetString("PlayerData", stored);
    initial.Coins = 12345;  // the later copy's configured record, never to be used

    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        ReloadScene();
        EXPECT_EQ(LivePart<PlayerDataManager>(), first);
        EXPECT_EQ(Record(), inMemory);
        EXPECT_TRUE(first->RatePopupClosed);
        EXPECT_EQ(engine_->FindObjectsOfType<PlayerDataManager>().size(), 1u);
        // The copy went in its own Awake, before the probe behind it on its object could wake.
        EXPECT_EQ(Probe::awakes, 2 + reload + 1) << "only the scene's first probe wakes on a reload";
        EXPECT_EQ(Text(store, "PlayerData"), stored);
    }
    LivePart<CoinsManager>()->AddCoin(1);
    EXPECT_THAT(*Text(store, "PlayerData"), ::testing::HasSubstr("\"MediumRoads\":[5,11]"));
}

TEST_F(PlayerDataManagerTest, UnreadableTextIsKeptAsideAndTheGameGoesOnWithTheInitialRecord) {
    const char* const texts[] = {
        "",                           // not JSON
        R"({"Coins":120,"isAdsAll)",  // cut short
        "[]",                         // not an object
        R"({"Coins":"120"})",         // a member of another type
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        logged_.clear();
        engine::TakeLogLines();
        MemoryStore store;
        store.SetString("PlayerData", text);
        StartGame(store);

        EXPECT_EQ(Record(), initial);
        EXPECT_EQ(Text(store, "PlayerData.unreadable"), text);
        EXPECT_EQ(Text(store, "PlayerData"), text) << "replaced only by the next save";
        const auto lines = LogLinesWith("PlayerData.unreadable");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], ::testing::StartsWith("STATE: "));

        LivePart<CoinsManager>()->AddCoin(1);
        EXPECT_EQ(Text(store, "PlayerData"), ToJson(Record()));
        EXPECT_EQ(Text(store, "PlayerData.unreadable"), text);
    }
}

// A record that reads well but cannot be used as it stands goes aside as an unreadable one does.
TEST_F(PlayerDataManagerTest, AnUnusableRecordIsKeptAsideNotUsed) {
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"an empty car list", R"({"Coins":50,"CurrentPlayerIndex":5,"_ShopData":{"Cars":[]}})",
         "_ShopData.Cars is empty"},
        {"an index past the cars",
         R"({"Coins":50,"CurrentPlayerIndex":99,"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true}]}})",
         "CurrentPlayerIndex is 99, outside the car list (0 to 0)"},
        {"a negative index", R"({"CurrentPlayerIndex":-1,"_ShopData":{"Cars":[{"IsUnlocked":true}]}})",
         "CurrentPlayerIndex is -1"},
        {"a negative price, which buying would pay",
         R"({"Coins":5,"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true},{"Price":-1000}]}})",
         "_ShopData.Cars[1].Price is -1000, below 0"},
        {"a negative balance", R"({"Coins":-3,"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true}]}})",
         "Coins is -3, below 0"},
        {"every car locked", R"({"_ShopData":{"Cars":[{"IsSelected":true},{}]}})", "every car is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged_.clear();
        engine::TakeLogLines();
        MemoryStore store;
        store.SetString("PlayerData", c.text);
        StartGame(store);
        EXPECT_EQ(Record(), initial);
        EXPECT_EQ(Text(store, "PlayerData.unreadable"), c.text);
        EXPECT_EQ(LogLinesWith(c.reason).size(), 1u);
        LivePart<CoinsManager>()->AddCoin(1);
        EXPECT_EQ(Text(store, "PlayerData"), ToJson(Record()));
        EXPECT_EQ(Text(store, "PlayerData.unreadable"), c.text);
    }
}

// Smaller faults are mended in place, each with a log line, and the balance never changes.
TEST_F(PlayerDataManagerTest, AMendableRecordIsRepairedWithALogLine) {
    const struct {
        const char* what;
        std::string text;
        std::function<void(PlayerData&)> expect;  // applied to the record as stored
        const char* logged;
    } cases[] = {
        {"a volume above 1", R"({"SoundVolume":3})", [](PlayerData& r) { r.SoundVolume = 1.0f; }, "SoundVolume was 3"},
        {"a volume below 0", R"({"SoundVolume":-0.5})", [](PlayerData& r) { r.SoundVolume = 0.0f; },
         "SoundVolume was -0.5"},
        {"two cars selected",
         R"({"_ShopData":{"Cars":[{"IsSelected":true},{"IsUnlocked":true,"IsSelected":true},{}]}})",
         [](PlayerData& r) { r._ShopData.Cars[0].IsSelected = false; }, "IsSelected flags disagreed"},
        {"a locked current car",
         R"({"CurrentPlayerIndex":2,"_ShopData":{"Cars":[{},{"IsUnlocked":true},{"IsSelected":true}]}})",
         [](PlayerData& r) {
             r.CurrentPlayerIndex = 1;
             r._ShopData.Cars[1].IsSelected = true;
             r._ShopData.Cars[2].IsSelected = false;
         },
         "car 1, the first unlocked one, drives instead"},
        {"fewer cars than the game has", R"({"_ShopData":{"Cars":[{},{"IsUnlocked":true,"IsSelected":true}]}})",
         [](PlayerData& r) {
             r._ShopData.Cars.push_back({"Nova", 900, false, false});
         },
         "listed 2 of the 3 cars; the others are added, locked"},
        {"no shop part", R"({"_ShopData":null})", [](PlayerData&) {}, "had no _ShopData.Cars"},
        {"a shop part without its cars", R"({"_ShopData":{"Cars":null}})", [](PlayerData&) {}, "had no _ShopData.Cars"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged_.clear();
        engine::TakeLogLines();
        // Each text is laid over a sound record: one unlocked, selected car 1 of three.
        nlohmann::json record = nlohmann::json::parse(ToJson(initial));
        record.merge_patch(nlohmann::json::parse(c.text));
        MemoryStore store;
        store.SetString("PlayerData", record.dump());
        Parsed<PlayerData> expected = ParsePlayerData(record.dump());
        ASSERT_EQ(expected.status, ParseStatus::Ok) << expected.error;
        if (expected.carsAbsent) expected.record._ShopData = initial._ShopData;
        c.expect(expected.record);
        StartGame(store);
        EXPECT_EQ(Record(), expected.record);
        EXPECT_EQ(Record().Coins, initial.Coins);
        EXPECT_FALSE(store.HasKey("PlayerData.unreadable"));
        EXPECT_EQ(LogLinesWith(c.logged).size(), 1u);
    }
}

// A record without its shop part keeps its balance, its settings and its pools: only the cars come from the
// initial record (it used to be kept aside whole, and the player restarted with the initial 40 coins).
TEST_F(PlayerDataManagerTest, ARecordWithoutItsShopPartKeepsEveryOtherField) {
    MemoryStore store;
    store.SetString("PlayerData", R"({"Coins":5,"isVibrationOn":false,"_RoadData":{"EasyRoads":[3]}})");
    StartGame(store);
    PlayerData expected;
    expected.Coins = 5;
    expected.isVibrationOn = false;
    expected._RoadData.EasyRoads = {3};
    expected._ShopData = initial._ShopData;
    std::vector<std::string> repairs;
    ASSERT_TRUE(RepairRecord(expected, initial, repairs));
    EXPECT_EQ(Record(), expected);
    EXPECT_EQ(Record().Coins, 5);
    EXPECT_FALSE(store.HasKey("PlayerData.unreadable"));
    EXPECT_EQ(LogLinesWith("had no _ShopData.Cars; the initial record's 3 cars are used").size(), 1u);
}

// SQLite hands back a record in whatever storage class another program wrote it.
TEST_F(PlayerDataManagerTest, ARecordStoredAsABlobIsReadOrKeptAside) {
    const struct {
        const char* what;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"a whole record",
         R"({"Coins":777,"CurrentPlayerIndex":0,"_ShopData":{"Cars":[{"CarName":"Pebble","Price":0,)"
         R"("IsUnlocked":true,"IsSelected":true},{},{}]}})",
         true},
        {"bytes that are no text", std::string("\xFF\xFF\x00{", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir_.path() / "zestrun.db").c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;", nullptr,
                         nullptr, nullptr);
            sqlite3_stmt* put = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO kv VALUES('PlayerData', ?)", -1, &put, nullptr);
            sqlite3_bind_blob(put, 1, c.bytes.data(), static_cast<int>(c.bytes.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(put), SQLITE_DONE);
            sqlite3_finalize(put);
            sqlite3_close(db);
        }
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        StartGame(*store);
        if (c.readable) {
            EXPECT_EQ(Record().Coins, 777);
            EXPECT_FALSE(store->HasKey("PlayerData.unreadable"));
        } else {
            EXPECT_EQ(Record(), initial);
            EXPECT_EQ(Text(*store, "PlayerData.unreadable"), c.bytes);
        }
        engine_.reset();
    }
}

TEST_F(PlayerDataManagerTest, LaterUnreadableTextsNeverOverwriteAnEarlierCopy) {
    MemoryStore store;
    store.SetString("PlayerData", "first {");
    StartGame(store);
    LivePart<CoinsManager>()->AddCoin(1);  // the record is good again

    store.SetString("PlayerData", "second {");  // damaged once more
    StartGame(store);
    EXPECT_EQ(Text(store, "PlayerData.unreadable"), "first {");
    EXPECT_EQ(Text(store, "PlayerData.unreadable.2"), "second {");

    // Quit before any save: the same text is still there at the next start, and one copy of it is enough.
    StartGame(store);
    EXPECT_EQ(Text(store, "PlayerData.unreadable.2"), "second {");
    EXPECT_FALSE(store.HasKey("PlayerData.unreadable.3"));
    EXPECT_EQ(LogLinesWith("already kept aside under \"PlayerData.unreadable.2\"").size(), 1u);

    // A third different text takes the next free key.
    store.SetString("PlayerData", "third {");
    StartGame(store);
    EXPECT_EQ(Text(store, "PlayerData.unreadable.3"), "third {");
    EXPECT_EQ(Text(store, "PlayerData.unreadable"), "first {");
}

TEST_F(PlayerDataManagerTest, NumberUnderTheRecordKeyIsKeptAsideAsText) {
    MemoryStore store;
    store.SetInt("PlayerData", 12);
    StartGame(store);
    EXPECT_EQ(Record(), initial);
    EXPECT_EQ(Text(store, "PlayerData.unreadable"), "12");
}

TEST_F(PlayerDataManagerTest, SavesWaitUntilTheUnreadableTextCouldBeKeptAside) {
    // A database that refuses the copy (as a full disk would) until the key "test.allow" exists.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_.path() / "zestrun.db").c_str(), &db), SQLITE_OK);
        const char* setup =
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
            "INSERT INTO kv VALUES('PlayerData', 'garbage');"
            "CREATE TRIGGER refuse_copy BEFORE INSERT ON kv"
            " WHEN NEW.key LIKE 'PlayerData.unreadable%' AND NOT EXISTS (SELECT 1 FROM kv WHERE key = 'test.allow')"
            " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, &message), SQLITE_OK) << message;
        sqlite3_close(db);
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    StartGame(*store);
    EXPECT_EQ(Record(), initial);
    EXPECT_FALSE(store->HasKey("PlayerData.unreadable"));

    LivePart<CoinsManager>()->AddCoin(5);
    LivePart<CoinsManager>()->AddCoin(5);
    EXPECT_EQ(Text(*store, "PlayerData"), "garbage") << "a save would have lost the only copy";
    EXPECT_EQ(LogLinesWith("STATE: ERROR:").size(), 1u);

    store->SetInt("test.allow", 1);  // the disk has room again
    LivePart<CoinsManager>()->AddCoin(5);
    EXPECT_EQ(Text(*store, "PlayerData.unreadable"), "garbage");
    EXPECT_EQ(Text(*store, "PlayerData"), ToJson(Record()));
    EXPECT_EQ(Record().Coins, initial.Coins + 15);
}

// The disk answers a read of the record with an error. A store double stands in
// for it: a read error that SQLite's check at open lets through cannot be made
// on demand. Every other call reaches a real in-memory store.
class RecordUnreadable final : public engine::KeyValueStore {
public:
    explicit RecordUnreadable(engine::KeyValueStore& store) : store_(store) {}
    engine::StoreRead Read(std::string_view key) const override {
        if (key == "PlayerData") return {engine::StoreRead::Status::Failed, {}, "disk I/O error"};
        return store_.Read(key);
    }
    bool SetInt(std::string_view key, int value) override { return store_.SetInt(key, value); }
    bool SetFloat(std::string_view key, float value) override { return store_.SetFloat(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return store_.SetString(key, value); }

private:
    engine::KeyValueStore& store_;
};

// It used to read as "no record": the initial record's coins were saved over the player's 152.
TEST_F(PlayerDataManagerTest, ARecordThatCannotBeReadIsLeftAsItIsAndNothingIsSavedOverIt) {
    MemoryStore file;
    file.SetString("PlayerData", R"({"Coins":152})");
    RecordUnreadable store(file);
    StartGame(store);
    EXPECT_EQ(Record(), initial);
    EXPECT_EQ(LivePart<PlayerDataManager>()->TakeNotices(), std::vector<std::string>{kRecordUnreadableNotice});
    EXPECT_EQ(LogLinesWith("no stored player record").size(), 0u);
    EXPECT_EQ(LogLinesWith("could not be read (disk I/O error); it is left as it is").size(), 1u);

    LivePart<CoinsManager>()->AddCoin(3);
    LivePart<PlayerDataManager>()->UpdatePlayerData();
    EXPECT_EQ(Text(file, "PlayerData"), R"({"Coins":152})");
    EXPECT_FALSE(file.HasKey("PlayerData.unreadable"));
}

// A full disk: the player hears of it once, the save is tried again every few seconds of real time, and
// once there is room the record as it stands is stored and the player hears of that too.
TEST_F(PlayerDataManagerTest, AFailedSaveIsRetriedUntilItWorksAndThePlayerIsToldBothTimes) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetString("PlayerData", ToJson(initial));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_.path() / "zestrun.db").c_str(), &db), SQLITE_OK);
        const char* full =
            "CREATE TRIGGER full BEFORE UPDATE ON kv WHEN NEW.key = 'PlayerData'"
            " AND NOT EXISTS (SELECT 1 FROM kv WHERE key = 'test.room')"
            " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
        ASSERT_EQ(sqlite3_exec(db, full, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    StartGame(*store);
    PlayerDataManager& data = *LivePart<PlayerDataManager>();
    EXPECT_TRUE(data.TakeNotices().empty());

    LivePart<CoinsManager>()->AddCoin(5);
    LivePart<CoinsManager>()->AddCoin(5);
    EXPECT_EQ(data.TakeNotices(), std::vector<std::string>{kSaveFailingNotice});
    EXPECT_EQ(Text(*store, "PlayerData"), ToJson(initial));
    EXPECT_EQ(LogLinesWith("trying again every 2 s").size(), 1u);

    store->SetInt("test.room", 1);  // room again, and no coin to save on
    for (int frame = 0; frame < 60 * PlayerDataManager::kRetrySeconds + 2; ++frame) engine_->RunFrame(1.0 / 60.0);
    EXPECT_EQ(Text(*store, "PlayerData"), ToJson(Record()));
    EXPECT_EQ(Record().Coins, initial.Coins + 10);
    EXPECT_EQ(data.TakeNotices(), std::vector<std::string>{kSaveWorksNotice});
    EXPECT_EQ(LogLinesWith("the player record is saved again").size(), 1u);
}

// Two saves in one change (a purchase) reach the store together or not at all.
TEST_F(PlayerDataManagerTest, SavesInOneChangeAreStoredTogether) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    StartGame(*store);
    {
        const RecordChange change(LivePart<PlayerDataManager>());
        LivePart<CoinsManager>()->PurchaseOf(40);
        Record()._ShopData.Cars[2].IsUnlocked = true;
        engine::Prefs::SetInt("CurrentLevelNumber", 3);
        LivePart<PlayerDataManager>()->UpdatePlayerData();
        EXPECT_EQ(Text(*store, "PlayerData"), ToJson(Record())) << "inside the change, as the game reads it";
    }
    store.reset();
    engine_.reset();
    services_.reset();
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    Parsed<PlayerData> stored = ParsePlayerData(*Text(*store, "PlayerData"));
    EXPECT_EQ(stored.record.Coins, 0);
    EXPECT_TRUE(stored.record._ShopData.Cars[2].IsUnlocked);
    EXPECT_EQ(store->GetInt("CurrentLevelNumber"), 3);
}

}  // namespace
}  // namespace zestrun
