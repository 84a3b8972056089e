// The initial record: the shipped assets/initial_record.json, and the files a
// new installation must not start from.
#include "game/state/initial_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "state_scene.h"

namespace zestrun {
namespace {

using state_test::TempDir;
using ::testing::HasSubstr;

// LoadInitialRecord is tested from both sides: the shipped file must load and describe a fair
// start, and a file that is absent, malformed or contradicts itself must be refused. A usable
// record has at least one car, exactly one of them selected, and an index that points at that car,
// which must be unlocked. Prices and the balance may not be negative. A refusal returns false with
// a message naming the path, and it leaves the caller's record as it was.
TEST(InitialRecord, ShippedFileStartsANewPlayerWithTheFirstCarFreeAndTheRestForSale) {
    PlayerData record;
    std::string error;
    ASSERT_TRUE(LoadInitialRecord(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / kInitialRecordFile, record, error))
        << error;

    const auto& cars = record._ShopData.Cars;
    // This has to stop the test, since cars[0] is read below. More than six cars are allowed.
    ASSERT_GE(cars.size(), 6u);
    EXPECT_GE(record.Coins, 0);
    EXPECT_EQ(record.CurrentPlayerIndex, 0);
    EXPECT_EQ(cars[0].Price, 0);
    EXPECT_TRUE(cars[0].IsUnlocked);
    EXPECT_TRUE(cars[0].IsSelected);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(cars[i].CarName.empty());
        if (i == 0) continue;
        // Prices must rise strictly, so two equal ones fail. As car 0 costs 0, this also makes
        // every other car cost something. Car 0 is skipped above because it has no predecessor.
        EXPECT_GT(cars[i].Price, cars[i - 1].Price);
        EXPECT_FALSE(cars[i].IsUnlocked);
        EXPECT_FALSE(cars[i].IsSelected);
    }
    // The other fields are a fresh record's.
    PlayerData fresh;
    // Only the balance and the cars are taken over. Any other field that the file sets away from
    // its default makes the comparison fail.
    fresh.Coins = record.Coins;
    fresh._ShopData = record._ShopData;
    EXPECT_EQ(record, fresh);
}

// The good text selects car 1 and not car 0, so it loads only if the index is really read from the
// file.
TEST(InitialRecord, FileThatCannotStartANewPlayerIsAClearError) {
    // A good file, broken one way per case.
    const std::string good = R"({"Coins":10,"CurrentPlayerIndex":1,"_ShopData":{"Cars":[)"
                             R"({"CarName":"A","Price":0,"IsUnlocked":true,"IsSelected":false},)"
                             R"({"CarName":"B","Price":0,"IsUnlocked":true,"IsSelected":true}]}})";
    struct Case {
        const char* name;
        std::string text;  // the file's contents
        const char* message;
    };
    // Members left out take their defaults, and several cases rely on that. In "index not the
    // selected car" the index is absent and reads as 0, while car 1 is the selected one. In "index
    // past the list" two cars allow 0 to 1, so 2 is the first value outside.
    const Case cases[] = {
        {"not JSON", "{\"Coins\":", "not valid JSON"},
        {"wrong shape", R"({"_ShopData":{"Cars":[{"Price":"free"}]}})", "_ShopData.Cars[0].Price"},
        {"no cars", R"({"Coins":10})", "at least one car"},
        {"no car selected", R"({"_ShopData":{"Cars":[{"IsUnlocked":true},{"IsUnlocked":true}]}})",
         "0 cars have IsSelected"},
        {"two cars selected", R"({"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true},{"IsSelected":true}]}})",
         "2 cars have IsSelected"},
        {"index past the list", R"({"CurrentPlayerIndex":2,"_ShopData":{"Cars":[{},{"IsSelected":true}]}})",
         "CurrentPlayerIndex is 2, outside the car list (0 to 1)"},
        {"negative index", R"({"CurrentPlayerIndex":-1,"_ShopData":{"Cars":[{"IsSelected":true}]}})",
         "CurrentPlayerIndex is -1"},
        {"index not the selected car", R"({"_ShopData":{"Cars":[{"IsUnlocked":true},{"IsSelected":true}]}})",
         "not the selected one"},
        {"selected car locked", R"({"_ShopData":{"Cars":[{"IsSelected":true}]}})", "is locked"},
        {"negative price", R"({"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true},{"Price":-5}]}})",
         "_ShopData.Cars[1].Price is -5"},
        {"negative balance", R"({"Coins":-1,"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true}]}})",
         "Coins is -1"},
        {"volume above 1", R"({"SoundVolume":1.5,"_ShopData":{"Cars":[{"IsUnlocked":true,"IsSelected":true}]}})",
         "SoundVolume"},
    };
    TempDir dir;
    const auto file = dir.path() / "initial_record.json";
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load reads it.
        std::ofstream(file) << good;
        PlayerData record;
        std::string error;
        ASSERT_TRUE(LoadInitialRecord(file, record, error)) << "the base of the cases must load: " << error;
    }
    // A filled record instead of a default one: a loader that reset or half filled its output
    // before failing would be noticed.
    const PlayerData untouched = state_test::ConfiguredRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same path, so the previous text has to be cut away first.
        std::ofstream(file, std::ios::trunc) << c.text;
        PlayerData record = untouched;
        std::string error;
        EXPECT_FALSE(LoadInitialRecord(file, record, error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_THAT(error, HasSubstr(file.string())) << "the error names the file";
        EXPECT_EQ(record, untouched);
    }
}

// The folder case matters because its path does exist, so a check for existence alone would let it
// through.
TEST(InitialRecord, MissingFileOrAFolderIsAClearError) {
    TempDir dir;
    for (const auto& [path, message] :
         {std::pair{dir.path() / "absent.json", "no such file"}, std::pair{dir.path(), "a folder"}}) {
        SCOPED_TRACE(path.string());
        PlayerData record;
        std::string error;
        EXPECT_FALSE(LoadInitialRecord(path, record, error));
        EXPECT_THAT(error, HasSubstr("cannot read the initial record " + path.string()));
        EXPECT_THAT(error, HasSubstr(message));
    }
}

}  // namespace
}  // namespace zestrun
