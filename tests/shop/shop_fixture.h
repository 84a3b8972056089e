// The whole game in the test's process, with a player record of the test's
// choosing, and readings of the shop screen.
#pragma once

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "flow/game_harness.h"
#include "game/audio/sound_manager.h"
#include "game/state/player_data.h"
#include "support/files.h"

namespace zestrun::shop_test {

using flow_test::Json;

// The initial record's cars: 0 "Pebble" (free, in use), 1 "Sprout" 250, 2 "Comet" 500, 3 "Zinger" 1000,
// 4 "Blaze" 2000, 5 "Nova" 4000.
inline constexpr const char* kModels[] = {"Pebble(Clone)", "Sprout(Clone)", "Comet(Clone)",
                                          "Zinger(Clone)", "Blaze(Clone)",  "Nova(Clone)"};

class ShopFixture : public flow_test::GameHarness {
protected:
    // A returning player on level 2 whose record holds `coins`, owns `owned` and drives `inUse`.
    void StartWith(int coins, std::set<int> owned = {0}, int inUse = 0) {
        PresetReturningPlayer(2);
        Parsed<PlayerData> parsed = ParsePlayerData(testing_support::ShippedAsset("initial_record.json"));
        ASSERT_EQ(parsed.status, ParseStatus::Ok) << parsed.error;
        PlayerData record = parsed.record;
        record.Coins = coins;
        record.CurrentPlayerIndex = inUse;
        for (std::size_t i = 0; i < record._ShopData.Cars.size(); ++i) {
            record._ShopData.Cars[i].IsUnlocked = owned.contains(static_cast<int>(i));
            record._ShopData.Cars[i].IsSelected = static_cast<int>(i) == inUse;
        }
        PresetText("PlayerData", ToJson(record));
    }

    Json Shop() { return Value("shop"); }
    Json Car(int i) { return Shop()["cars"][i]; }
    Json StoredRecord() { return Json::parse(Stored("PlayerData").get<std::string>()); }

    void OpenShop() {
        Do("tap OpenShopPanel");
        Do("frames 1");
    }
    void TapCar(int i) { Do("tap CarButton" + std::to_string(i)); }

    // The tint of car i's button.
    engine::Color Tint(int i) {
        engine::GameObject* button = Object("CarButton" + std::to_string(i));
        EXPECT_NE(button, nullptr);
        return button ? button->GetComponent<engine::Image>()->color : engine::Color{};
    }

    // How often the engine loop was started since the previous call.
    static int EngineStarts() {
        const std::string engineClip = LivePart<SoundManager>()->WorldMusic[SoundManager::kEngineClip]->name;
        int starts = 0;
        for (const engine::PlayedSound& played : engine::TakePlayedSounds()) starts += played.clip == engineClip;
        return starts;
    }
};

}  // namespace zestrun::shop_test
