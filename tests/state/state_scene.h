// Test support for the player record: a temporary folder, a few records to
// start from, and a small "GameScene" with the data manager and the wallet,
// run by a real engine on a real store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/system/kv_store.h"
#include "engine/system/prefs.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data.h"
#include "game/state/player_data_manager.h"
#include "tests/support/borrowed_store.h"
#include "tests/support/live.h"
#include "tests/support/quiet_log.h"
#include "tests/support/temp_dir.h"

namespace zestrun::state_test {

using testing_support::TempDir;

// A configured initial record whose every field differs from the fresh record,
// so a test can tell which of the two a value came from.
inline PlayerData ConfiguredRecord() {
    PlayerData record;
    record.Coins = 40;
    record.isAdsAllowed = false;
    record.SoundVolume = 0.25f;
    record.isVibrationOn = false;
    record.CurrentPlayerIndex = 1;
    record._ShopData.Cars = {{"Pebble", 0, true, false}, {"Comet", 300, true, true}, {"Nova", 900, false, false}};
    record._RoadData = {{0, 2}, {5}, {7, 8, 9}};
    return record;
}

// Counts its Awake and remembers what the store held under "PlayerData" at its Start.
class Probe final : public engine::Cloneable<Probe, engine::Behaviour> {
public:
    static inline int awakes = 0;
    static inline std::vector<std::string> recordAtStart{};  // "PlayerData" as each Start found it

    void Awake() override { ++awakes; }
    void Start() override { recordAtStart.push_back(engine::Prefs::GetString("PlayerData", "<absent>")); }
};

// An engine running "GameScene" on `store`: a probe object first (its Start is
// the first of the scene), then the data manager with `initial` as its
// configured record (a probe behind it on the same object), then the wallet.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::awakes = 0;
        Probe::recordAtStart.clear();
    }
    void TearDown() override {
        engine_.reset();
        services_.reset();
    }

    // Starts the application on `store`: a new engine, the scene loaded once.
    void StartGame(engine::KeyValueStore& store) {
        engine_.reset();  // the previous run ends first
        services_ = testing_support::ServicesOn(store);
        engine_ = std::make_unique<engine::Engine>(services_->links());
        engine_->RegisterScene("GameScene", [this](engine::Engine& e) {
            e.CreateObject("Probe")->AddComponent<Probe>();
            engine::GameObject* data = e.CreateObject("PlayerDataManager");
            data->AddComponent<PlayerDataManager>()->_PlayerData = initial;
            data->AddComponent<Probe>();
            // Each wallet gets the kept manager, as the scene builder hands it: the first, first in scene order.
            for (int i = 0; i < wallets; ++i)
                e.CreateObject("CoinsManager")->AddComponent<CoinsManager>()->data =
                    e.FindObjectOfType<PlayerDataManager>();
        });
        ASSERT_TRUE(engine_->LoadSceneNow("GameScene"));
        engine_->RunFrame(1.0 / 60.0);  // every Start runs
    }

    // Loads the scene again the way the game does: requested in a frame, carried out at its end.
    void ReloadScene() {
        engine_->LoadScene("GameScene");
        engine_->RunFrame(1.0 / 60.0);
        engine_->RunFrame(1.0 / 60.0);
    }

    // Log lines written since the test began that contain `text`.
    std::vector<std::string> LogLinesWith(const std::string& text) {
        for (std::string& line : engine::TakeLogLines()) logged_.push_back(std::move(line));
        std::vector<std::string> found;
        std::copy_if(logged_.begin(), logged_.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
        return found;
    }

    static PlayerData& Record() { return LivePart<PlayerDataManager>()->_PlayerData; }
    // The scene's wallet.
    CoinsManager& Wallet() const { return *engine_->FindObjectOfType<CoinsManager>(); }

    PlayerData initial = ConfiguredRecord();      // what the scene configures on the data manager
    int wallets = 1;                              // wallets the scene makes
    std::unique_ptr<engine::Services> services_;  // the run's, on the store it was started on
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> logged_;
    testing_support::QuietLog quiet_;  // last: what the members logged as they were made is gone
};

}  // namespace zestrun::state_test
