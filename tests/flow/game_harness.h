// The whole game in the test's process: an Application on a data folder of
// the test's own, driven through the headless console exactly as
// `zestrun --headless` wires it (the application's `restart` verb and every
// game verb). The car's two reports, the finish and the crash, are made the
// way the car makes them, until the car drives by itself.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/console_loop.h"
#include "app/game_identity.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "engine/system/analytics.h"
#include "engine/system/console.h"
#include "engine/ui/graphic.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_bank.h"
#include "game/player/player_control.h"
#include "game/scene/game_verbs.h"
#include "game/state/coins_manager.h"
#include "support/game_parts.h"
#include "support/quiet_log.h"
#include "support/run_process.h"

namespace zestrun::flow_test {

using Json = nlohmann::json;

inline constexpr double kFrame = 1.0 / 60.0;  // the console's frame at the default --fps
inline constexpr double kSlack = 2 * kFrame;  // timings are checked to within two frames

// What TakeLog() takes: the log lines since the previous take, and the button clicks played meanwhile (the
// plays of the sound manager's click clip, as the audio sources record them).
struct TakenLog : std::vector<std::string> {
    int clicks = 0;
};

// Counts the clicks of a TakenLog: CountLines(TakeLog(), kClick).
struct ClickCount {};
inline constexpr ClickCount kClick{};

// How many of `lines` contain `text`.
inline int CountLines(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; }));
}
inline int CountLines(const TakenLog& taken, ClickCount) { return taken.clicks; }

class GameHarness : public ::testing::Test {
protected:
    void SetUp() override {
        options_.headless = true;
        options_.dataDir = data_.path();
        options_.seed = 7;
    }

    void TearDown() override {
        console_.reset();
        app_.reset();
        if (customAssets_) unsetenv("ZESTRUN_ASSETS");
    }

    // The game's store in the test's data folder.
    std::filesystem::path StorePath() const { return engine::StoreFile(data_.path(), zestrun::kDataFolder); }

    // Leaves integers in the store, as earlier runs of the game would have;
    // call it before Launch.
    void Preset(std::initializer_list<std::pair<const char*, int>> values) {
        const std::unique_ptr<engine::SqliteStore> store = OpenStore();
        ASSERT_TRUE(store);
        for (const auto& [key, value] : values) store->SetInt(key, value);
    }
    // The same for a text (a player's record, say).
    void PresetText(const char* key, const std::string& text) {
        const std::unique_ptr<engine::SqliteStore> store = OpenStore();
        ASSERT_TRUE(store);
        store->SetString(key, text);
    }

    // A returning player: the tutorial has been offered, so nothing covers the start menu.
    void PresetReturningPlayer(int level) { Preset({{"NewUser", 1}, {"CurrentLevelNumber", level}}); }

    // Starts the game on level 10, the first bonus level, the way play reaches it: level 9 is laid first, then
    // the debug key's skip moves on and the road builder lays the bonus road (layout mode 2) on the reload.
    // Call it as ASSERT_NO_FATAL_FAILURE(LaunchOnBonusLevel()).
    void LaunchOnBonusLevel() {
        PresetReturningPlayer(9);
        ASSERT_NO_FATAL_FAILURE(Launch());
        Key("Q");
        UntilReload(2);
        ASSERT_EQ(Stored("NewRoad"), 2);
    }

    // An assets folder of the test's own: a copy of the game's, with `file` replaced by `text`.
    void ReplaceAsset(const std::string& file, const std::string& text) {
        const std::filesystem::path folder = data_.path() / "assets";
        if (!customAssets_) {
            std::filesystem::copy(ZESTRUN_SOURCE_ASSETS, folder, std::filesystem::copy_options::recursive);
            setenv("ZESTRUN_ASSETS", folder.c_str(), 1);
            customAssets_ = true;
        }
        std::ofstream(folder / file) << text;
    }

    // The store as the game opens it, its folder made if need be; null (and reported) when it cannot be.
    std::unique_ptr<engine::SqliteStore> OpenStore() {
        std::string error;
        if (!engine::EnsureDataDir(data_.path(), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        std::unique_ptr<engine::SqliteStore> store = engine::SqliteStore::Open(StorePath(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Starts the game as `zestrun --headless` does: scene built, first frame run.
    void Launch() {
        std::string error;
        ASSERT_TRUE(TryLaunch(error)) << error;
    }

    bool TryLaunch(std::string& error) {
        app_ = std::make_unique<Application>(options_);
        if (!app_->Start(error)) return false;
        console_ = std::make_unique<ConsoleLoop>(*app_, [this] { app_->RunFixedFrame(); });
        return true;
    }

    // One console command and its answer, as the JSON line would read.
    Json Run(const std::string& line) { return Json::parse(console_->console().Execute(line).ToLine()); }

    // A command that must succeed.
    void Do(const std::string& line) {
        const Json answer = Run(line);
        EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
    }

    // What a reading command answers; null when it failed (the failure is reported).
    Json Value(const std::string& line) {
        const Json answer = Run(line);
        EXPECT_TRUE(answer["ok"].get<bool>() && answer.contains("value")) << line << " -> " << answer.dump();
        return answer.value("value", Json());
    }

    // The error of a command that must fail.
    std::string Error(const std::string& line) {
        const Json answer = Run(line);
        EXPECT_FALSE(answer["ok"].get<bool>()) << line << " unexpectedly succeeded";
        return answer.value("error", std::string());
    }

    // `until LIMIT QUERY = EXPECTED`: the game seconds it took, or -1 (reported) when it timed out.
    double Until(double limit, const std::string& query, const std::string& expected) {
        const Json answer = Run("until " + std::to_string(limit) + " " + query + " = " + expected);
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        return answer.value("value", -1.0);
    }

    // Runs frames until `done` holds, at most `limit` game seconds: the seconds it took, or -1
    // (reported) when it timed out. For what `until` cannot express: the console splits its
    // words at double quotes, so an expected JSON string never reaches it whole.
    template <class Done>
    double WaitFor(double limit, Done done, const std::string& what) {
        const double start = Now();
        while (!done()) {
            if (Now() - start + 1e-9 >= limit) {
                ADD_FAILURE() << "timed out after " << limit << " s waiting for " << what;
                return -1.0;
            }
            Do("frames 1");
        }
        return Now() - start;
    }
    double UntilText(double limit, const std::string& name, const std::string& text) {
        return WaitFor(
            limit, [&] { return Text(name) == text; }, name + " to read '" + text + "'");
    }

    // Waits for the next load of the scene: the seconds until it was loaded, or -1 (reported).
    // One more frame runs, so the new scene has started when it returns.
    double UntilReload(double limit) {
        const engine::Handle<GameRun> before(LivePart<GameRun>());  // reads null once its scene is gone
        const double waited = WaitFor(
            limit, [&] { return !before && LivePart<GameRun>(); }, "a scene load");
        Do("frames 1");
        return waited;
    }

    template <class T>
    T Get(const std::string& field) {
        return Value("get " + field).get<T>();
    }
    bool Active(const std::string& name) { return Value("active " + name).get<bool>(); }
    float Alpha(const std::string& name) { return Value("alpha " + name).get<float>(); }
    std::string Text(const std::string& name) { return Value("text " + name).get<std::string>(); }
    int Coins() { return Value("record")["Coins"].get<int>(); }
    Json Stored(const std::string& key) { return Value("store " + key); }

    // Presses a key and runs one frame; then the next frame (the key is read in Update).
    void Key(const std::string& name) { Do("key " + name); }

    // Play from the start menu, then wait until the car runs. An interstitial
    // over the menu is closed first, as a player would.
    void PlayUntilRunning() {
        CloseInterstitial();
        Do("tap Play");
        EXPECT_GT(Until(2, "get GameManager.isGameRunning", "true"), 0.0);
    }

    // Crossing the finish: the car's behaviour hosts the controller's routine.
    void FinishLevel() {
        engine::GameObject* car = app_->engine().FindIncludingInactive("Player");
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(LivePart<GameRun>());
        car->GetComponent<PlayerControl>()->StartRoutine(LivePart<GameRun>()->LevelFinished());
    }

    // Hitting an obstacle that ends the run.
    void Crash() {
        ASSERT_TRUE(LivePart<GameRun>());
        LivePart<GameRun>()->LevelFailed();
        LivePart<RunState>()->isGameover = true;
    }

    // Closes the interstitial on screen, if one is, once its close control has appeared.
    // One frame runs first: a scene just loaded shows its interstitial at its scene start.
    void CloseInterstitial() {
        Do("frames 1");
        if (Value("ads")["onScreen"] != "interstitial") return;
        EXPECT_GE(Until(10, "active AdClose", "true"), 0.0);
        Do("tap AdClose");
        Do("frames 1");
    }

    // Waits until the first network has really loaded the three rewarded videos (retries included).
    void UntilVideosLoad() {
        for (const char* flag : {"isLoadedDefault", "isLoaded2x", "isLoadedSkip"})
            EXPECT_GE(Until(200, std::string("get FacebookAds.") + flag, "true"), 0.0) << flag;
    }

    // The ad network's state: whether its videos are loaded (set after each scene load).
    static void VideosLoaded(bool doubling, bool continuing) {
        ASSERT_TRUE(LivePart<FacebookAds>());
        LivePart<FacebookAds>()->isLoaded2x = doubling;
        LivePart<FacebookAds>()->isLoadedSkip = continuing;
    }

    // Log lines and button clicks, and analytics events, since the previous call.
    static TakenLog TakeLog() {
        TakenLog taken;
        static_cast<std::vector<std::string>&>(taken) = engine::TakeLogLines();
        const std::string click = ButtonClickSound()->name;
        for (const engine::PlayedSound& played : engine::TakePlayedSounds()) taken.clicks += played.clip == click;
        return taken;
    }
    Json Events() { return Value("events"); }

    engine::GameObject* Object(const std::string& name) { return app_->engine().FindIncludingInactive(name); }
    double Now() const { return app_->engine().clock().time; }

    testing_support::TempDir data_;
    Options options_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<ConsoleLoop> console_;  // the console the game's drivers run
    bool customAssets_ = false;
    testing_support::QuietLog quiet_;  // last: what the members logged as they were made is gone
};

}  // namespace zestrun::flow_test
