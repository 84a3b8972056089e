// The player record against damaged texts: a stored record and the initial
// record file, each mutated from a good one, end in a usable record or in a
// clear refusal, never in a crash or a record that breaks the shop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/initial_record.h"
#include "game/state/player_data.h"
#include "game/state/record_check.h"
#include "state_scene.h"
#include "support/fuzz.h"

namespace zestrun {
namespace {

// What the game relies on once a stored record has been let in.
void ExpectFitToPlay(const PlayerData& record) {
    const auto& cars = record._ShopData.Cars;
    ASSERT_FALSE(cars.empty());
    ASSERT_GE(record.CurrentPlayerIndex, 0);
    ASSERT_LT(static_cast<std::size_t>(record.CurrentPlayerIndex), cars.size());
    EXPECT_TRUE(cars[record.CurrentPlayerIndex].IsUnlocked);
    EXPECT_TRUE(cars[record.CurrentPlayerIndex].IsSelected);
    EXPECT_GE(record.Coins, 0);
    EXPECT_GE(record.SoundVolume, 0.0f);
    EXPECT_LE(record.SoundVolume, 1.0f);
    for (const CarData& car : cars) EXPECT_GE(car.Price, 0);
}

TEST(StoredRecordFuzz, EveryDamagedTextIsUsedMendedOrRefused) {
    const PlayerData initial = state_test::ConfiguredRecord();
    testing_support::ForEachMutation(ToJson(initial), 15, [&](int, const std::string& text) {
        Parsed<PlayerData> parsed = ParsePlayerData(text);
        if (parsed.status != ParseStatus::Ok) {
            EXPECT_FALSE(parsed.error.empty());
            EXPECT_EQ(parsed.record, PlayerData{});
            return;
        }
        if (!UnusableRecordReason(parsed.record).empty()) return;  // kept aside
        std::vector<std::string> repairs;
        const std::int32_t coins = parsed.record.Coins;
        if (!RepairRecord(parsed.record, initial, repairs)) return;
        EXPECT_EQ(parsed.record.Coins, coins) << "no repair changes the balance";
        ExpectFitToPlay(parsed.record);
        // What is let in is written back and read again unchanged.
        EXPECT_EQ(ParsePlayerData(ToJson(parsed.record)).record, parsed.record);
    });
}

TEST(InitialRecordFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    state_test::TempDir dir;
    const std::filesystem::path file = dir.path() / kInitialRecordFile;
    const auto read = [&](const std::string& text, std::string& error) {
        testing_support::WriteFile(file, text);
        PlayerData record;
        if (!LoadInitialRecord(file, record, error)) return false;
        ExpectFitToPlay(record);
        return true;
    };
    testing_support::ExpectReadOrRefused(testing_support::ShippedAsset(kInitialRecordFile), 15, file.string(), read);
}

}  // namespace
}  // namespace zestrun
