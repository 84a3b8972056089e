// The car shop: buying, selecting, the action button, the tints, the
// preview, the engine sound, and the stored car driving the next run.
#include <sqlite3.h>

#include "engine/render/particle_system.h"
#include "engine/system/prefs.h"
#include "game/shop/shop_button_script.h"
#include "game/shop/shop_manager.h"
#include "game/state/player_data_manager.h"
#include "shop/shop_fixture.h"
#include "support/live.h"

namespace zestrun::shop_test {
namespace {

// Plays the shop through the running game by tapping its buttons, then compares what the screen
// shows, what the game holds in memory and what the store has saved. A test first presets the
// player record and then launches, since the scene start already reads the record to choose the
// car model. Tapping a car merely picks and previews it; the action button is what buys or
// selects, and that changes the record and the model on the player object.
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// The pick wins over ownership: the picked car is cyan even when locked, and of the others the
// owned ones are white and the locked ones grey.
constexpr engine::Color kCyan{0, 1, 1, 1};

class ShopTest : public ShopFixture {};

TEST_F(ShopTest, OnFirstOpeningTheCarInUseIsPreviewedAndPicked) {
    // Car 3 is in use instead of the default car 0, so a shop that ignored the record and began
    // with the first car would fail here.
    StartWith(100, {0, 3}, 3);
    Launch();
    // The scene start put the stored car into the player object before the shop was ever shown.
    EXPECT_EQ(Shop()["model"], kModels[3]);
    EXPECT_EQ(Shop()["preview"], nullptr);
    EXPECT_FALSE(Shop()["action"]["active"].get<bool>()) << "hidden until the shop first shows";

    OpenShop();
    const Json shop = Shop();
    EXPECT_EQ(shop["preview"], kModels[3]);
    EXPECT_EQ(shop["model"], kModels[3]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shop["cars"][i]["picked"].get<bool>(), i == 3) << "car " << i;
    EXPECT_EQ(shop["action"], (Json{{"label", "Selected"}, {"interactable", true}, {"active", true}}));
    EXPECT_FALSE(shop["price"]["visible"].get<bool>());
    EXPECT_EQ(shop["balance"], "<sprite name=coin>100");
    EXPECT_EQ(Get<int>("ShopManager.PlayerIndex"), 3);
}

TEST_F(ShopTest, TheCarInUseShowsSelectedAndItsActionButtonDoesNothing) {
    StartWith(600, {0, 1}, 0);
    Launch();
    OpenShop();
    // Picking another car and coming back makes the taps set up the button again, so the label
    // does not just remain from the opening.
    TapCar(1);
    TapCar(0);
    EXPECT_EQ(Shop()["action"]["label"], "Selected");
    // The button stays interactable, so it is the missing listener that makes the tap below do
    // nothing.
    EXPECT_EQ(Object("SelectButton")->GetComponent<engine::Button>()->onClick.listenerCount(), 0u);
    const Json before = StoredRecord();
    // Reads away the events reported so far, so that the later read holds just those of the tap.
    Events();
    Do("tap SelectButton");
    Do("frames 2");
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(Events(), Json::array());
    EXPECT_EQ(Shop()["model"], kModels[0]);
}

TEST_F(ShopTest, BuyingACarThatCostsTheWholeBalance) {
    // The balance equals the price of car 1, the edge at which a purchase must still go through:
    // 250 - 250 leaves 0.
    StartWith(250);
    Launch();
    OpenShop();
    TapCar(1);
    // The label is empty for a locked car because the price is shown in its place.
    EXPECT_EQ(Shop()["action"], (Json{{"label", ""}, {"interactable", true}, {"active", true}}));
    EXPECT_EQ(Shop()["price"], (Json{{"text", "250"}, {"visible", true}}));
    Events();
    Do("tap SelectButton");

    EXPECT_EQ(Coins(), 0);
    const Json stored = StoredRecord();
    EXPECT_EQ(stored["Coins"], 0);
    EXPECT_EQ(stored["CurrentPlayerIndex"], 1);
    // Car 0 stays owned but loses the selection, so ownership covers cars 0 and 1 while the
    // selection covers car 1 alone.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stored["_ShopData"]["Cars"][i]["IsUnlocked"].get<bool>(), i <= 1) << "car " << i;
        EXPECT_EQ(stored["_ShopData"]["Cars"][i]["IsSelected"].get<bool>(), i == 1) << "car " << i;
    }
    const Json shop = Shop();
    EXPECT_EQ(shop["balance"], "<sprite name=coin>0");
    EXPECT_EQ(Text("HomeCoinsText"), "<sprite name=coin>0") << "the start menu's balance follows";
    EXPECT_EQ(shop["action"]["label"], "Selected");
    EXPECT_FALSE(shop["price"]["visible"].get<bool>());
    EXPECT_EQ(shop["model"], kModels[1]);
    EXPECT_EQ(shop["preview"], kModels[1]);
    // With the listener gone, a second tap cannot charge for the same car again.
    EXPECT_EQ(Object("SelectButton")->GetComponent<engine::Button>()->onClick.listenerCount(), 0u);
    ASSERT_TRUE(LivePart<ShopManager>());
    EXPECT_TRUE(LivePart<ShopManager>()->buyParticles->isPlaying());
    const Json events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].dump().find("Car Bought from shop"), std::string::npos) << events.dump();
    EXPECT_EQ(Tint(1), kCyan);
    EXPECT_EQ(Tint(0), kWhite);
}

TEST_F(ShopTest, ACarOutOfReachExplainsWhyAndBuysNothing) {
    // One coin short of the 500 that car 2 costs.
    StartWith(499);
    Launch();
    OpenShop();
    TapCar(2);
    EXPECT_TRUE(Shop()["action"]["interactable"].get<bool>()) << "pressable, so that the toast explains";
    const Json before = StoredRecord();
    Do("tap SelectButton");
    EXPECT_EQ(Text("lblText"), kInsufficientCoins);
    EXPECT_EQ(StoredRecord(), before);
    EXPECT_EQ(Coins(), 499);
    EXPECT_FALSE(Car(2)["unlocked"].get<bool>());
    EXPECT_EQ(Shop()["model"], kModels[0]);
}

TEST_F(ShopTest, SelectingAnOwnedCarMovesTheMarkAndStoresTheIndex) {
    // An empty balance shows that selecting an owned car costs nothing. Car 4 is owned but never
    // tapped, so its tint can be told from those of the picked and the locked cars.
    StartWith(0, {0, 2, 4}, 0);
    Launch();
    OpenShop();
    TapCar(2);
    EXPECT_EQ(Shop()["action"]["label"], "Select");
    EXPECT_FALSE(Shop()["price"]["visible"].get<bool>());
    Do("tap SelectButton");

    const Json stored = StoredRecord();
    EXPECT_EQ(stored["CurrentPlayerIndex"], 2);
    EXPECT_FALSE(stored["_ShopData"]["Cars"][0]["IsSelected"].get<bool>());
    EXPECT_TRUE(stored["_ShopData"]["Cars"][2]["IsSelected"].get<bool>());
    EXPECT_EQ(Shop()["action"]["label"], "Selected");
    EXPECT_EQ(Shop()["model"], kModels[2]);
    EXPECT_EQ(Coins(), 0);
    // Tints follow ownership and the pick, not the selection.
    EXPECT_EQ(Tint(0), kWhite);
    EXPECT_EQ(Tint(2), kCyan);
    EXPECT_EQ(Tint(4), kWhite);
    EXPECT_EQ(Tint(1), kGrey);
}

TEST_F(ShopTest, ExactlyOneButtonIsCyanAfterAnyTap) {
    StartWith(300, {0, 3}, 0);
    Launch();
    OpenShop();
    // Owned and locked, affordable and not, the same twice, and a purchase (car 1, which then is owned).
    for (const int tapped : {5, 3, 3, 0, 1, 4}) {
        TapCar(tapped);
        // Car 1 is the one purchase in the sequence: 300 coins cover its 250 and leave 50. Car 4
        // is tapped afterwards to show that car 1 falls back to white, not grey.
        if (tapped == 1) Do("tap SelectButton");
        // Cars 0 and 3 are owned for the taps on 5, 3, 3 and 0, and car 1 joins them from its own
        // tap on. Testing for that tap as well demands the new tint even if the purchase failed.
        const std::set<int> owned =
            tapped == 1 || Car(1)["unlocked"].get<bool>() ? std::set<int>{0, 1, 3} : std::set<int>{0, 3};
        for (int i = 0; i < 6; ++i) {
            // After the first tap, on locked car 5, this expects cyan for 5, white for 0 and 3,
            // and grey for 1, 2 and 4.
            const engine::Color expected = i == tapped ? kCyan : owned.contains(i) ? kWhite : kGrey;
            EXPECT_EQ(Tint(i), expected) << "car " << i << " after tapping car " << tapped;
            EXPECT_EQ(Car(i)["picked"].get<bool>(), i == tapped) << "car " << i << " after tapping car " << tapped;
        }
    }
}

TEST_F(ShopTest, TappingCarsDoesNotRestartTheEngineSound) {
    StartWith(100);
    Launch();
    // Discards the start made by the launch, since the helper counts from its previous call.
    EngineStarts();
    OpenShop();
    for (const int i : {1, 2, 2, 0, 5}) TapCar(i);
    Do("frames 10");
    EXPECT_EQ(EngineStarts(), 0) << "the engine loop of the scene start goes on";
    ASSERT_TRUE(LivePart<SoundManager>() && LivePart<SoundManager>()->musicSource);
    EXPECT_TRUE(LivePart<SoundManager>()->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(LivePart<SoundManager>()->musicSource->pitch, 0.75f);
}

TEST_F(ShopTest, ClosingTheShopAfterACrashStopsTheEngine) {
    StartWith(100);
    Launch();
    PlayUntilRunning();
    Crash();
    Do("wait 3");
    // After a crash the shop is entered through this button, not through the one that OpenShop
    // taps.
    Do("tap ShopBtn");
    EXPECT_TRUE(LivePart<SoundManager>()->musicSource->isPlaying()) << "the shop starts the engine loop again";
    Do("tap CloseShopPanel");
    EXPECT_FALSE(LivePart<SoundManager>()->musicSource->isPlaying());
}

TEST_F(ShopTest, TheBoughtCarDrivesTheNextLevelAfterARestart) {
    StartWith(1000);
    Launch();
    OpenShop();
    TapCar(3);
    Do("tap SelectButton");
    // Fatal, because without the purchase the restart would prove nothing about the stored car.
    ASSERT_EQ(Coins(), 0);
    Do("restart");

    EXPECT_EQ(Value("record")["CurrentPlayerIndex"], 3);
    EXPECT_EQ(Shop()["model"], kModels[3]);
    engine::GameObject* car = Object("Player");
    ASSERT_NE(car, nullptr);
    const engine::Transform& carT = car->transform();
    // The model is expected as the last child; with the three children checked below, that is
    // index 2.
    const engine::Transform* model = carT.GetChild(carT.childCount() - 1);
    EXPECT_EQ(model->gameObject()->name(), kModels[3]);
    EXPECT_EQ(carT.childCount(), 3) << "the scene's own model is gone: blast, marker, the bought car";
    EXPECT_NEAR(Distance(model->position(), carT.position()), 0.0f, 1e-4f) << "the model sits where the car is";

    PlayUntilRunning();
    const float startZ = car->transform().position().z;
    Do("drag 0.5 0.8 0.6 0.5 1");  // a finger steering the car forwards and to the side
    Do("wait 6");
    EXPECT_GT(car->transform().position().z, startZ + 8.0f) << "the car drives with the bought model";
    // The same model object must still hang on the car after the drive, neither detached nor moved
    // to another parent.
    EXPECT_EQ(model->parent(), &car->transform());
}

TEST_F(ShopTest, EachOpeningDisarmsTheActionButtonUntilATap) {
    StartWith(0, {0, 2}, 0);
    Launch();
    OpenShop();
    TapCar(2);
    Do("tap CloseShopPanel");
    OpenShop();
    // The label still fits the car picked on the last visit, but the button waits for a new tap,
    // so a pick from an earlier visit cannot be confirmed by accident.
    EXPECT_EQ(Shop()["action"], (Json{{"label", "Select"}, {"interactable", false}, {"active", true}}));
    EXPECT_EQ(Error("tap SelectButton"), "'SelectButton' is not interactable");
    EXPECT_TRUE(Car(2)["picked"].get<bool>()) << "the pick of the last visit stays";
    TapCar(2);
    Do("tap SelectButton");
    EXPECT_EQ(Value("record")["CurrentPlayerIndex"], 2);
}

TEST_F(ShopTest, ARecordNamingACarWithoutAModelKeepsTheCarDriving) {
    // A record of a build with ten cars, driving the tenth: a car this build has no model for.
    StartWith(100, {0}, 0);
    // StartWith changes only the cars that are already in the record, so this one is extended as
    // plain JSON and then stored under the same key, in place of the record StartWith wrote.
    Json record = Json::parse(std::ifstream(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "initial_record.json"));
    // Car 9 takes over the selection, so the mark on car 0 has to go to leave a single selected
    // car.
    record["_ShopData"]["Cars"][0]["IsSelected"] = false;
    for (int i = 6; i < 10; ++i)
        record["_ShopData"]["Cars"].push_back(
            {{"CarName", "Extra"}, {"Price", 10}, {"IsUnlocked", i == 9}, {"IsSelected", i == 9}});
    record["CurrentPlayerIndex"] = 9;
    PresetText("PlayerData", record.dump());
    Launch();
    EXPECT_EQ(Shop()["model"], "CarModel") << "the scene's own model stays";
    EXPECT_EQ(CountLines(TakeLog(), "no car model 9 of 6"), 1);
    OpenShop();
    // The shop shows six cars and the record names index 9, so no button may claim the pick.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Car(i)["picked"].get<bool>()) << "car " << i;
    TapCar(0);
    EXPECT_EQ(Shop()["action"]["label"], "Select") << "car 0 is owned but not the one selected";
    Do("tap SelectButton");
    EXPECT_EQ(Value("record")["CurrentPlayerIndex"], 0);
    EXPECT_EQ(Shop()["model"], kModels[0]);
}

// The purchase is one transaction: its second save (the car) fails, as on a
// full disk or with the game killed between the two, and the store keeps
// neither the debit nor the car, never the coins spent on a locked car. The
// player is told, and once there is room the purchase is stored whole.
TEST_F(ShopTest, APurchaseWhoseSecondSaveFailsStoresNeitherTheDebitNorTheCar) {
    StartWith(250);
    {
        // The trigger goes into the store file directly, and the connection is closed before the
        // launch.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
        // Aborts an update of the player record while its new text shows Sprout as unlocked and
        // the key test.room is absent. The debit is saved while the car is still locked, so that
        // write passes and the next one fails. The pattern depends on the field order and the
        // spacing that ToJson writes, and the trigger fires on updates, so the row must already
        // exist, as it does after StartWith.
        const char* full =
            "CREATE TRIGGER full BEFORE UPDATE ON kv WHEN NEW.key = 'PlayerData'"
            " AND NEW.value LIKE '%\"Sprout\",\"Price\":250,\"IsUnlocked\":true%'"
            " AND NOT EXISTS (SELECT 1 FROM kv WHERE key = 'test.room')"
            " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
        ASSERT_EQ(sqlite3_exec(db, full, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Launch();
    // Taken after the launch, so whatever the start itself saves belongs to the baseline.
    const Json before = StoredRecord();
    OpenShop();
    TapCar(1);
    Do("tap SelectButton");
    Do("frames 1");
    EXPECT_EQ(StoredRecord(), before) << "neither the debit nor the car";
    EXPECT_EQ(Coins(), 0) << "the game goes on with the purchase made";
    EXPECT_EQ(Text("lblText"), kSaveFailingNotice);

    // This write has another key, so the trigger lets it through, and from then on the row it adds
    // keeps the trigger from firing.
    engine::Prefs::SetInt("test.room", 1);
    Do("frames 130");  // past the retry, 2 s of real time later
    const Json stored = StoredRecord();
    EXPECT_EQ(stored["Coins"], 0);
    EXPECT_TRUE(stored["_ShopData"]["Cars"][1]["IsUnlocked"].get<bool>());
    EXPECT_EQ(stored["CurrentPlayerIndex"], 1);
    EXPECT_EQ(Text("lblText"), kSaveWorksNotice);
}

}  // namespace
}  // namespace zestrun::shop_test
