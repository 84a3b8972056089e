// FacebookAds on the simulated first network, in the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ads/ads_harness.h"
#include "engine/core/engine.h"
#include "support/game_parts.h"

namespace zestrun::ads_test {
namespace {

using FacebookAdsTest = AdsHarness;

// Checks the first network's controller in the running game: three rewarded slots and an
// interstitial, each with its own ad object and loaded flag. A show clears the slot's flag and
// puts its object on screen, the `ad` console command ends it, and Deliver runs the frames in
// which the answers reach the controller. Validation and close both lead to a new load, so the
// object in a slot's field may not be the one that was shown; tests that follow the shown object
// copy its pointer first.
TEST_F(FacebookAdsTest, TheNameChoosesTheSlotExactlyAndAnyOtherNameTheDefaultOne) {
    struct Case {
        const char* name;
        const char* slot;  // the slot whose flag the show clears
    };
    // The match is case-sensitive: "GameOver" takes the skip slot, while "gameover" and "GAMEOVER"
    // fall through to the default one, as the empty name does.
    const Case cases[] = {{"GameOver", "isLoadedSkip"},        {"LevelComplete", "isLoaded2x"},
                          {"Default", "isLoadedDefault"},      {"", "isLoadedDefault"},
                          {"gameover", "isLoadedDefault"},     {"GAMEOVER", "isLoadedDefault"},
                          {"levelcomplete", "isLoadedDefault"}};
    LaunchLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        // The round before left one slot empty with its next video on the way; all three flags
        // must be true again for the check below to single out the slot that was used.
        UntilVideosLoad();
        Fb().ShowRewardedVideo(c.name);
        EXPECT_EQ(OnScreen(), "rewarded");
        for (const char* flag : {"isLoadedDefault", "isLoadedSkip", "isLoaded2x"})
            EXPECT_EQ(Get<bool>(std::string("FacebookAds.") + flag), std::string(flag) != c.slot) << flag;
        Do("ad close");
        Deliver();
    }
}

TEST_F(FacebookAdsTest, TheSlotsShareOnePlacementIdButKeepTheirOwnObjects) {
    LaunchLoaded();
    const auto& ads = Fb();
    ASSERT_TRUE(ads.rewardedVideoAdDefault && ads.rewardedVideoAdSkipLevel && ads.rewardedVideoAd2xCoin);
    // Separate objects matter because a slot disposes and replaces its own: a shared one would
    // take another slot's video away with it.
    EXPECT_NE(ads.rewardedVideoAdDefault, ads.rewardedVideoAdSkipLevel);
    EXPECT_NE(ads.rewardedVideoAdSkipLevel, ads.rewardedVideoAd2xCoin);
    for (const auto* ad :
         {ads.rewardedVideoAdDefault.get(), ads.rewardedVideoAdSkipLevel.get(), ads.rewardedVideoAd2xCoin.get()}) {
        EXPECT_EQ(ad->placementId(), ads.rewardId);
        EXPECT_EQ(ad->reward().UserId, "1");
        EXPECT_EQ(ad->reward().Currency, "1");
    }
    EXPECT_TRUE(engine::ads::IsPlacementId(ads.rewardId));
    EXPECT_EQ(ads.rewardId.substr(0, 16), ads.insterialID.substr(0, 16));
}

TEST_F(FacebookAdsTest, TwoShowsBeforeTheNextLoadShowOnceThenToastAndLoadAgain) {
    LaunchLoaded();
    // The copy keeps hold of the object on screen, since the second request puts a new one in the
    // field.
    const auto shown = Fb().rewardedVideoAd2xCoin;
    Fb().ShowRewardedVideo("LevelComplete");
    // The first call has already cleared the flag, so this one finds the slot not loaded and takes
    // the toast-and-load path while the first video is still playing.
    Fb().ShowRewardedVideo("LevelComplete");
    EXPECT_EQ(OnScreen(), "rewarded");
    EXPECT_EQ(Text("lblText"), "Reward Ad not Available!");
    EXPECT_NE(Fb().rewardedVideoAd2xCoin, shown) << "the second request started a new load";
    EXPECT_EQ(Fb().rewardedVideoAd2xCoin->state(), State::Loading);
    EXPECT_EQ(shown->state(), State::Showing) << "replaced, not disposed";
    EXPECT_EQ(Pending("2x"), 1);
}

TEST_F(FacebookAdsTest, AVideoTheServerDoesNotValidateGrantsNothing) {
    LaunchLoaded();
    const int coins = Coins();
    Fb().ShowRewardedVideo("Default");
    ASSERT_EQ(OnScreen(), "rewarded");
    Do("ad unvalidated");
    Deliver();
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "Rewarded video ad not validated, or no response from server"), 1);
    EXPECT_EQ(CountLines(log, "Player Rewarded Successfully"), 0);
    EXPECT_EQ(Coins(), coins);
    // The close handler makes this request, so a video without a reward still leads to the next
    // one.
    EXPECT_EQ(Pending("Default"), 1) << "the close asks for the next video";
}

TEST_F(FacebookAdsTest, ValidationBeforeCloseGrantsThenTheCloseDisposesTheNewLoadAndLoadsOnceMore) {
    LaunchLoaded();
    const int coins = Coins();
    // By the end the field has been given a new object twice, once by the validation and once by
    // the close.
    const auto shown = Fb().rewardedVideoAdDefault;
    Fb().ShowRewardedVideo("Default");
    Do("ad watch");
    Deliver();
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "Rewarded video ad validated by server"), 1);
    EXPECT_EQ(CountLines(log, "Player Rewarded Successfully"), 1);
    EXPECT_EQ(Coins(), coins + 25);
    EXPECT_EQ(Text("RewardText"), "<sprite name=coin>25");
    EXPECT_EQ(Object("AfterRewardedImage")->GetComponent<engine::Animator>()->currentState(), "Play");

    // The validation asked for a new ad; the close disposed that one (the slot's object by
    // then) and asked once more. The object that was shown is not disposed.
    const std::vector<std::string> loads = Lines(log, ": loading placement");
    ASSERT_EQ(loads.size(), 2u);
    // The search starts at 10 to pass the colon inside "AUDIENCE: ", which is ten characters long.
    // From "AUDIENCE: rewarded video #7: loading placement" it keeps "AUDIENCE: rewarded video
    // #7", the name of the first of the two new objects.
    EXPECT_EQ(Lines(log, ": disposed"),
              std::vector<std::string>{loads[0].substr(0, loads[0].find(':', 10)) + ": disposed"});
    EXPECT_EQ(shown->state(), State::Shown);
    EXPECT_EQ(Pending("Default"), 1);
    // Disposing an object also takes its request off the list. An object that is merely replaced
    // stays there, as the interstitial test shows.
    EXPECT_EQ(Pending("replaced"), 0);
}

TEST_F(FacebookAdsTest, CloseBeforeValidationDisposesTheShownObjectSoNothingIsGranted) {
    LaunchLoaded();
    // With this value the close reaches the controller before the server's answer. The slot still
    // holds the shown object then, so the close disposes that one, and its validation never
    // arrives.
    Network().validationAfterClose = 1.0;
    const int coins = Coins();
    const auto shown = Fb().rewardedVideoAdDefault;
    Fb().ShowRewardedVideo("Default");
    Do("ad watch");
    Deliver();
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "Rewarded video ad did close."), 1);
    EXPECT_EQ(CountLines(log, "validated by server"), 0) << "a disposed object answers no more";
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(shown->state(), State::Disposed);
    EXPECT_EQ(Lines(log, ": disposed"), std::vector<std::string>{Name(*shown) + ": disposed"});
    // Without a validation there is one request, the close's own; the opposite order makes two.
    EXPECT_EQ(Lines(log, ": loading placement").size(), 1u) << "one new load";
    EXPECT_EQ(Pending("Default"), 1);
}

// The loaded flags belong to one slot each, but the flag that says a video was closed is shared by
// all three. So a close in the Default slot silences the report for a destroyed GameOver video,
// and the Default slot's next load makes the report possible again for LevelComplete.
TEST_F(FacebookAdsTest, OneSlotsLoadNeverSetsAnotherFlagButClearsTheSharedClose) {
    LaunchLoaded();
    // A close sets the shared flag: an activity destroyed afterwards is not reported.
    Fb().ShowRewardedVideo("Default");
    Do("ad close");
    Deliver();
    // The next Default video must not have arrived yet: its load would clear the shared flag, and
    // the destroyed activity below would be reported.
    ASSERT_FALSE(Get<bool>("FacebookAds.isLoadedDefault"));
    Fb().ShowRewardedVideo("GameOver");
    Do("ad destroyed");
    Deliver();
    EXPECT_EQ(CountLines(TakeLog(), "activity destroyed without being closed first"), 0);

    // The Default slot's new load clears it for every slot, and sets only its own flag.
    EXPECT_GT(Until(100, "get FacebookAds.isLoadedDefault", "true"), 0.0);
    EXPECT_FALSE(Get<bool>("FacebookAds.isLoadedSkip")) << "a destroyed activity leaves its slot not loaded";
    EXPECT_EQ(Pending("SkipLevel"), 0) << "and asks for nothing";
    EXPECT_TRUE(Get<bool>("FacebookAds.isLoaded2x"));
    // Empties the log so that the two report lines counted below can come only from the
    // LevelComplete video.
    TakeLog();
    Fb().ShowRewardedVideo("LevelComplete");
    Do("ad destroyed");
    Deliver();
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "Rewarded video activity destroyed without being closed first."), 1);
    EXPECT_EQ(CountLines(log, "Game should resume. User should not get a reward."), 1);

    // The destroyed slot waits for the next show request, which toasts and loads.
    Fb().ShowRewardedVideo("GameOver");
    EXPECT_EQ(Text("lblText"), "Reward Ad not Available!");
    // A destroyed activity asked for nothing, so this request is the show's own.
    EXPECT_EQ(Pending("SkipLevel"), 1);
}

TEST_F(FacebookAdsTest, TheInterstitialShowsOnceLoadedClosesAfterAWhileAndLoadsAgain) {
    LaunchLoaded();
    // LaunchLoaded waits for the rewarded videos, not for the interstitial.
    EXPECT_GT(Until(100, "get FacebookAds.isIntersialLoaded", "true"), -1.0);
    Fb().ShowInterstitial();
    const double shown = Now();
    EXPECT_FALSE(Get<bool>("FacebookAds.isIntersialLoaded"));
    EXPECT_EQ(OnScreen(), "interstitial");
    EXPECT_EQ(Error("tap AdClose"), "'AdClose' is inactive") << "it can be closed only after a few seconds";
    EXPECT_EQ(Error("ad close"), "the interstitial's close control has not appeared yet");
    EXPECT_EQ(Error("ad unvalidated"), "the ad on screen is an interstitial: it has no reward to validate");
    // A tap is refused when something else lies over the control's centre, so the ad shields the
    // menu beneath it.
    EXPECT_EQ(Error("tap Play"), "'Play' is covered at its centre by 'AdCallToAction'");
    Do("tap AdCallToAction");
    EXPECT_GT(Until(6, "active AdClose", "true"), 0.0);
    // Time moves in whole frames, so the button may appear slightly off the exact moment; two
    // frames are allowed.
    EXPECT_NEAR(Now() - shown, Network().interstitialCloseAfter, 2 * kFrame);
    Do("tap AdClose");
    Deliver();
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "Interstitial ad logged impression."), 1);
    EXPECT_EQ(CountLines(log, "Interstitial ad clicked."), 1);
    EXPECT_EQ(CountLines(log, "Interstitial ad did close."), 1);
    EXPECT_EQ(Pending("interstitial"), 1);
    EXPECT_EQ(OnScreen(), Json());

    // Not loaded: logged, and a new load.
    Fb().ShowInterstitial();
    EXPECT_EQ(CountLines(TakeLog(), "Interstitial Ad not loaded!"), 1);
    EXPECT_EQ(OnScreen(), Json());
    EXPECT_EQ(Pending("interstitial"), 1);
    // The close's request and this show's request are both on their way. The field holds the newer
    // object, so the older one is counted under "replaced".
    EXPECT_EQ(Pending("replaced"), 1) << "the earlier load is replaced, not cancelled";
}

TEST_F(FacebookAdsTest, OfflineEveryLoaderRetriesByOneDelayedCallForEver) {
    // Set before Launch, because the first loads start with the game and must already fail.
    options_.adsOffline = true;
    PresetReturningPlayer(3);
    Launch();
    // Every delayed call asked while the network is away, with its delay.
    std::map<std::string, std::vector<double>> retries;
    // A delayed call stays in the list for many frames with the same due time, so the name and the
    // due time together mark one request and keep it from being recorded again.
    std::set<std::pair<std::string, double>> seen;
    int failures = 0;
    const double start = Now();
    while (Now() - start < 195.0) {
        Do("frames 1");
        for (const engine::PendingCallInfo& call : app_->engine().PendingCalls()) {
            const std::string name(call.name);
            // The call is first seen at the end of the frame that asked for it, so the remaining
            // time may fall short of the delay by up to a frame.
            if (seen.insert({name, call.dueTime}).second) retries[name].push_back(call.dueTime - Now());
        }
        std::map<std::string, int> waiting;
        for (const engine::PendingCallInfo& call : app_->engine().PendingCalls()) ++waiting[std::string(call.name)];
        // Two calls waiting under one name would mean that a failure was answered twice, and the
        // loads would multiply with each round.
        for (const auto& [name, n] : waiting) EXPECT_LE(n, 1) << name << ": one retry per failure";
        failures += CountLines(TakeLog(), "failed to load with error: Network Error");
    }
    struct Loader {
        const char* name;
        double delay;
        std::size_t count;  // at least, in 195 s, each retry failing after the network's latency
    };
    // The counts follow from the delay plus a latency of 0.3 to 2 s. At 40 s the fifth failure
    // comes by 2 + 4 * 42 = 170 s and the sixth not before 0.3 + 5 * 40.3 = 201.8 s. At 50 s the
    // fourth comes by 158 s and the fifth not before 201.5 s. A window of 195 s therefore holds
    // exactly 5 and 4, which the failure total below relies on; a change of delay or latency moves
    // these numbers.
    for (const Loader& l : {Loader{"LoadRewardedVideoDefault", 40, 5}, Loader{"LoadRewardedVideo2x", 40, 5},
                            Loader{"LoadRewardedVideoSkipLevel", 40, 5}, Loader{"LoadInterstitial", 50, 4},
                            Loader{"RequestRewardBasedVideo", 20, 9}, Loader{"RequestInterstitial", 10, 17}}) {
        SCOPED_TRACE(l.name);
        const std::vector<double>& delays = retries[l.name];
        EXPECT_GE(delays.size(), l.count);
        for (double d : delays) EXPECT_NEAR(d, l.delay, kFrame);
    }
    EXPECT_EQ(failures, 3 * 5 + 4) << "each retry is one new ad object that fails again";
    const Json events = Events();
    const auto failed = std::count(events.begin(), events.end(), Json("Reward Ad loading Failed"));
    EXPECT_EQ(static_cast<std::size_t>(failed), retries["RequestRewardBasedVideo"].size())
        << "the second network records each failed video as an event";
}

TEST_F(FacebookAdsTest, TheControllerOutlivesSceneLoadsAndAsksForItsAdsOnce) {
    LaunchLoaded();
    FacebookAds* first = LivePart<FacebookAds>();
    for (int load = 0; load < 3; ++load) {
        Do("key Q");
        UntilReload(2);
        CloseInterstitial();
    }
    EXPECT_EQ(LivePart<FacebookAds>(), first);
    // Each reload brings the scene up again, so a count above 1 would mean that a second
    // controller stayed alive beside the kept one.
    EXPECT_EQ(app_->engine().FindObjectsOfType<FacebookAds>().size(), 1u);
    EXPECT_EQ(app_->engine().FindObjectsOfType<ChartBoostController>().size(), 1u);
    EXPECT_EQ(app_->engine().FindObjectsOfType<engine::ads::Chartboost>().size(), 1u);
    EXPECT_TRUE(Get<bool>("FacebookAds.isLoadedDefault")) << "the videos loaded once stay loaded";
    EXPECT_EQ(Pending("Default") + Pending("2x") + Pending("SkipLevel"), 0) << "no scene start asks for them again";
}

TEST_F(FacebookAdsTest, AboutSixInTenLevelStartsShowTheInterstitial) {
    LaunchLoaded();
    int shown = 0;
    constexpr int kStarts = 20;
    for (int load = 0; load < kStarts; ++load) {
        // Waits for a loaded ad before each start, so that a start without an interstitial is down
        // to chance and not to an empty slot.
        EXPECT_GT(Until(100, "get FacebookAds.isIntersialLoaded", "true"), -1.0);
        Do("key Q");
        UntilReload(2);
        if (OnScreen() == "interstitial") {
            ++shown;
            EXPECT_GE(Until(10, "active AdClose", "true"), 0.0);
            // The close also requests the next interstitial, which the wait at the top of the loop
            // needs.
            Do("tap AdClose");
            Deliver();
        }
    }
    // At six in ten, 20 starts give 12 on average with a standard deviation of about 2.2. The
    // limits lie 5 to either side, so an unusual run of chance can still fall outside them.
    EXPECT_GE(shown, 7);
    EXPECT_LE(shown, 17);
}

TEST_F(FacebookAdsTest, DestroyingTheControllerDisposesOnlyTheDefaultSlotsObject) {
    LaunchLoaded();
    // These copies keep the objects within reach after the controller that held them is gone.
    const auto kept = std::vector{Fb().rewardedVideoAdSkipLevel, Fb().rewardedVideoAd2xCoin};
    const auto interstitial = Fb().interstitialAd;
    const auto defaultSlot = Fb().rewardedVideoAdDefault;
    engine::Destroy(LivePart<FacebookAds>());
    Do("frames 1");
    EXPECT_EQ(CountLines(TakeLog(), "RewardedVideoAdTest was destroyed!"), 1);
    EXPECT_EQ(defaultSlot->state(), State::Disposed);
    for (const auto& ad : kept) EXPECT_EQ(ad->state(), State::Loaded);
    // The interstitial may still be loading at this point, so the check is that it was not
    // disposed rather than that it is loaded.
    EXPECT_NE(interstitial->state(), State::Disposed);
    Do("wait 5");  // the objects it let go of answer on; nothing reaches the gone controller
}

}  // namespace
}  // namespace zestrun::ads_test
