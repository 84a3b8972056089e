// The game's own ad offers: the continue video after a crash, the doubled
// level reward, the 25-coin video, and a run played through with them.
#include <gtest/gtest.h>

#include "ads/ads_harness.h"
#include "engine/core/time.h"

namespace zestrun::ads_test {
namespace {

using AdFlowTest = AdsHarness;

// Follows one run through a crash, a rewarded video and the finish. The road layout and balance
// are noted before the video, so the end can show that the same run went on rather than a new one
// starting.
TEST_F(AdFlowTest, ACrashContinuedByVideoFinishesTheSameRun) {
    LaunchLoaded(4);
    PlayUntilRunning();
    Do("autoplay crash");
    ASSERT_GT(Until(120, "get GameManager.isGameover", "true"), 0.0);
    Do("autoplay off");
    EXPECT_GT(Until(1, "alpha GameOverPanel", "1"), 0.0);
    ASSERT_TRUE(Active("ContinueBtn")) << "the continue video is loaded";
    const int coins = Coins();
    const Json layout = Stored("CurrentLevelRoadBlocks");
    // Discards the events so far, so that the exact list compared after the video holds only what
    // the continue itself records.
    Events();

    Do("tap ContinueBtn");
    EXPECT_EQ(OnScreen(), "rewarded");
    EXPECT_EQ(Error("tap ReplayBtn"), "'ReplayBtn' is inactive");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "game time keeps its scale while the ad shows";
    // The video plays to its end by itself; the server validates the reward.
    Network().unvalidatedFraction = 0.0;
    // Taken once the ad is on screen. The run must resume after the video's length, give or take
    // three frames, which fails both for an early resume and for one that lags behind the reward.
    const double shown = Now();
    EXPECT_GT(Until(20, "get GameManager.isGameRunning", "true"), 0.0);
    EXPECT_NEAR(Now() - shown, Network().videoSeconds, 3 * kFrame);
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_EQ(Events(), Json::array({"Game Continue with Ad"}));
    EXPECT_EQ(Pending("SkipLevel"), 1) << "the next continue video is asked for";

    Do("autoplay run");
    ASSERT_GT(Until(120, "alpha LevelCompletedPanel", "1"), 0.0);
    EXPECT_EQ(Stored("CurrentLevelNumber"), 5) << "the continued run finished level 4";
    EXPECT_EQ(Stored("CurrentLevelRoadBlocks"), layout) << "on the same road";
    EXPECT_GE(Coins(), coins + 25);
}

// The counterpart of the finished video: AdClose is tapped after 3 seconds, and Deliver runs the
// frames that bring the close to the game. The run must stay over, yet the player must not be
// stuck, so ReplayBtn has to lead to a reload.
TEST_F(AdFlowTest, ClosingTheContinueVideoEarlyLeavesTheRunOverAndTheReplayOffered) {
    LaunchLoaded(4);
    PlayUntilRunning();
    Crash();
    EXPECT_GT(Until(1, "alpha GameOverPanel", "1"), 0.0);
    Do("tap ContinueBtn");
    Do("wait 3");
    Do("tap AdClose");
    Deliver();
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_GT(Until(3, "active ReplayBtn", "true"), -1.0);
    Do("tap ReplayBtn");
    EXPECT_GT(UntilReload(2), 0.0);
}

// Both offers are measured from one starting balance: the doubling brings it to +25, with the
// label going from 25 to 50 for the level, and the separate video brings it to +50.
TEST_F(AdFlowTest, TheDoublingAndTheTwentyFiveCoinVideosOnTheLevelCompletePopup) {
    LaunchLoaded(3);
    PlayUntilRunning();
    FinishLevel();
    EXPECT_GT(Until(2, "alpha LevelCompletedPanel", "1"), 0.0);
    ASSERT_TRUE(Active("x2Button"));
    const int coins = Coins();

    // Finishing the video only queues its answer; the reward reaches the game on a later frame, so
    // the balance is read after Deliver.
    Do("tap x2Button");
    Do("ad watch");
    Deliver();
    EXPECT_EQ(Coins(), coins + 25);
    EXPECT_EQ(Text("CollectedLevelCoins"), "<sprite name=coin> 50");
    EXPECT_FALSE(Active("x2Button"));

    Events();
    Do("tap ShowAdfor25Coins");
    EXPECT_EQ(Events(), Json::array({"Clicked for 25Coins with Ad"}));
    Do("ad watch");
    Deliver();
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_EQ(Text("RewardText"), "<sprite name=coin>25");

    // The Default slot's next video is still on its way: the toast, and no second reward.
    Do("tap ShowAdfor25Coins");
    EXPECT_EQ(Text("lblText"), "Reward Ad not Available!");
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_EQ(Coins(), coins + 50);
}

// Goes through PresetReturningPlayer and Launch because LaunchLoaded waits for videos, which
// cannot load offline. The offline option has to be set before Launch.
TEST_F(AdFlowTest, WithNoNetworkTheOffersStayHiddenAndTheGamePlaysOn) {
    options_.adsOffline = true;
    PresetReturningPlayer(3);
    Launch();
    PlayUntilRunning();
    Crash();
    EXPECT_GT(Until(1, "alpha GameOverPanel", "1"), 0.0);
    EXPECT_FALSE(Active("ContinueBtn"));
    EXPECT_TRUE(Active("ReplayBtn"));
    // Going online does not load a video by itself; the wait of up to 100 seconds leaves room for
    // the game's own retry.
    Do("ads online");
    EXPECT_GT(Until(100, "get FacebookAds.isLoadedSkip", "true"), 0.0) << "the next retry after the network is back";
}

// The replacement settings hold valid keys but no "ads" object, and must be in place before
// Launch. The game has to start and play, while the console refuses to bring networks online that
// have no settings.
TEST_F(AdFlowTest, AnOlderSettingsFileWithoutAdsRunsTheGameWithTheNetworksOffline) {
    ReplaceAsset("settings.json", R"({"applicationIdentifier": "com.zestrun.game",
                                      "storeWebBase": "https://play.google.com",
                                      "privacyPolicyUrl": "https://zestrun.example.com/privacy_policy.php"})");
    PresetReturningPlayer(3);
    Launch();
    Do("wait 3");
    EXPECT_EQ(Ads()["offline"], true);
    EXPECT_FALSE(Get<bool>("FacebookAds.isLoadedSkip"));
    EXPECT_EQ(Error("ads online"), "the settings have no \"ads\" object: the ad networks stay offline");
    PlayUntilRunning();
}

// "ad watch" is well formed and fails only because no ad is showing; the other lines fail on their
// form or range, such as 2 and x for a fill that must lie from 0 to 1.
TEST_F(AdFlowTest, TheConsoleVerbsSayWhatIsWrong) {
    LaunchLoaded();
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c :
         {Case{"ad watch", "no ad is on screen"}, Case{"ad", "usage: ad watch|close|unvalidated|destroyed"},
          Case{"ad skip", "usage: ad watch|close|unvalidated|destroyed"},
          Case{"ads fill 2", "ads fill needs a number from 0 to 1, not '2'"},
          Case{"ads fill x", "ads fill needs a number from 0 to 1, not 'x'"},
          Case{"ads sometimes", "usage: ads [fill F|offline|online]"}})
        EXPECT_EQ(Error(c.line), c.error) << c.line;
    // The two commands set separate values: going offline must leave the fill of 0.25 as it was.
    Do("ads fill 0.25");
    Do("ads offline");
    const Json ads = Ads();
    EXPECT_EQ(ads["fill"], 0.25);
    EXPECT_EQ(ads["offline"], true);
}

}  // namespace
}  // namespace zestrun::ads_test
