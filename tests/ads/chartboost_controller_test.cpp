// ChartBoostController on the simulated second network, in the whole game.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_harness.h"
#include "support/game_parts.h"

namespace zestrun::ads_test {
namespace {

// Plays the whole game and checks what the second network's controller does with its videos and
// interstitials: caching, showing, paying and asking for the next. LaunchCached waits until a
// video is held; WatchVideo shows it, ends it as the viewer would and delivers the answers, so
// that the effects can be read right after. RewardIndex, coins, log and events carry over from one
// video to the next, so the tests take a baseline or empty the log before the step they measure.
class ChartBoostTest : public AdsHarness {
protected:
    void LaunchCached() {
        LaunchLoaded();
        EXPECT_GT(Until(100, "get ChartBoostController.RewardIndex", "0"), -1.0);
        EXPECT_TRUE(WaitFor(
                        100, [] { return Cb().RewardedAdLoaded(); }, "a cached video") >= 0.0);
    }
    // Shows the cached video and lets the viewer finish it; the rewards are then in.
    void WatchVideo(const std::string& how = "watch") {
        // A failed ASSERT leaves this helper, not the test that called it. The wait lets callers
        // play videos back to back, since the next one is requested when the last closes and takes
        // time to arrive.
        ASSERT_TRUE(WaitFor(
                        100, [] { return Cb().RewardedAdLoaded(); }, "a cached video") >= 0.0);
        Cb().showRewardAds();
        ASSERT_EQ(OnScreen(), "rewarded");
        Do("ad " + how);
        Deliver();
    }
    int ChartboostPending(const std::string& kind) {
        int n = 0;
        const Json ads = Ads();
        // The list holds the requests of both networks, so network and kind must both match; the
        // comparison adds 1 or 0.
        for (const Json& p : ads["pending"]) n += p["network"] == "chartboost" && p["kind"] == kind;
        return n;
    }
};

TEST_F(ChartBoostTest, WithNoControlWiredToItTheControllerOnlyCaches) {
    LaunchLoaded();
    const int coins = Coins();
    Do("wait 60");
    EXPECT_TRUE(Cb().RewardedAdLoaded());
    EXPECT_TRUE(Value("ads")["ChartBoostController"]["hasInterstitial"].get<bool>());
    // A null Json means that no ad is on screen.
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(CountLines(TakeLog(), "HandleRewardBasedVideoRewarded"), 0);
}

TEST_F(ChartBoostTest, TheRewardIndexChoosesTheRewardAndOnlyTheGameRewardsResetIt) {
    struct Case {
        int index;
        int coins;          // what the video pays
        const char* event;  // the analytics event it records, or ""
        int indexAfter;
    };
    const Case cases[] = {{0, 25, "", 0},
                          {1, 0, "Game Continue with Ad", 0},
                          {2, 25, "", 0},  // the level's coins once more
                          {3, 0, "", 3},
                          {-1, 0, "", -1}};
    // One launch serves all the cases, so each round sets the index itself and measures coins as a
    // difference.
    LaunchCached();
    for (const Case& c : cases) {
        SCOPED_TRACE("RewardIndex " + std::to_string(c.index));
        Cb().RewardIndex = c.index;
        const int coins = Coins();
        // Reading the events and the log also empties them, so the counts below cover this round's
        // video alone.
        Events();
        TakeLog();
        WatchVideo();
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Get<int>("ChartBoostController.RewardIndex"), c.indexAfter);
        const Json events = Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), Json(c.event)), *c.event ? 1 : 0) << events.dump();
        const auto log = TakeLog();
        EXPECT_EQ(CountLines(log, "HandleRewardBasedVideoRewarded event received for "), 1);
        EXPECT_EQ(CountLines(log, "Player Rewarded Successfully"), c.index == 0 ? 1 : 0);
        // With index 2 the balance rises by 25 while the label reads 50, twice what the video
        // pays.
        if (c.index == 2) {
            EXPECT_EQ(Text("CollectedLevelCoins"), "<sprite name=coin> 50");
        }
        if (c.index == 0) {
            EXPECT_EQ(Text("RewardText"), "<sprite name=coin>25");
        }
    }
}

TEST_F(ChartBoostTest, AfterAGameRewardTheNextVideoPays25CoinsWhateverAmountTheNetworkReports) {
    LaunchCached();
    Network().chartboostRewardAmount = 0;
    Cb().RewardIndex = 2;
    WatchVideo();
    // The baseline comes after the first video because index 2 pays coins too. That video sets the
    // index back to 0, so the second pays the fixed 25 although the network now reports 0.
    const int coins = Coins();
    WatchVideo();
    EXPECT_EQ(Coins(), coins + 25);
    EXPECT_EQ(Get<int>("ChartBoostController.RewardIndex"), 0);
}

TEST_F(ChartBoostTest, EveryCloseAsksForTheNextVideoAndAnEarlyCloseGrantsNothing) {
    LaunchCached();
    for (const char* how : {"close", "unvalidated", "watch"}) {
        SCOPED_TRACE(how);
        const int coins = Coins();
        TakeLog();
        // The three endings differ in the reward but share the close: it is logged once and leaves
        // one request on its way, whether or not 25 coins were paid.
        WatchVideo(how);
        const auto log = TakeLog();
        EXPECT_EQ(CountLines(log, "HandleRewardBasedVideoClosed event received"), 1);
        EXPECT_EQ(Coins() - coins, std::string(how) == "watch" ? 25 : 0);
        EXPECT_EQ(ChartboostPending("rewarded"), 1);
    }
}

TEST_F(ChartBoostTest, ShowingWithNothingReadyToastsAndAsksForOne) {
    LaunchCached();
    WatchVideo("close");  // used up; the next one is on its way
    ASSERT_FALSE(Cb().RewardedAdLoaded());
    Cb().showRewardAds();
    EXPECT_EQ(Text("lblText"), "Reward Ad not Available!");
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_EQ(ChartboostPending("rewarded"), 1) << "one request on its way: asking again adds none";

    // LaunchCached waits for a rewarded video only, so the interstitial needs its own wait.
    ASSERT_TRUE(WaitFor(
                    100, [] { return engine::ads::Chartboost::hasInterstitial("Default"); }, "an interstitial") >= 0.0);
    Cb().showInterstitial();
    EXPECT_EQ(OnScreen(), "interstitial");
    Do("ad watch");
    Deliver();
    EXPECT_EQ(CountLines(TakeLog(), "HandleInterstitialClosed event received"), 1);
    EXPECT_EQ(ChartboostPending("interstitial"), 1);
    Cb().showInterstitial();  // none ready: quietly asks (it is already on its way)
    EXPECT_EQ(OnScreen(), Json());
}

TEST_F(ChartBoostTest, TheControllerIsKeptAcrossLoadsAndItsHandlersRunOnce) {
    LaunchCached();
    ChartBoostController* first = LivePart<ChartBoostController>();
    Do("key Q");
    UntilReload(2);
    // A level start may bring up the first network's interstitial, which would cover the game and
    // keep the video below from being the ad on screen.
    CloseInterstitial();
    EXPECT_EQ(LivePart<ChartBoostController>(), first);
    // A second subscription would run the reward twice for one video, paying 50 coins where 25 are
    // expected below.
    EXPECT_EQ(engine::ads::Chartboost::Current()->didCompleteRewardedVideo.size(), 1u)
        << "a later scene's copy never subscribes";
    const int coins = Coins();
    WatchVideo();
    EXPECT_EQ(Coins(), coins + 25);
}

}  // namespace
}  // namespace zestrun::ads_test
