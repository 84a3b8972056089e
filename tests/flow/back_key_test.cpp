// The phone's back key (Escape): the first screen of its list that is open
// is closed, and only that one; with nothing open it asks to quit.
#include "flow/game_harness.h"

namespace zestrun::flow_test {
namespace {

class BackKeyTest : public GameHarness {
protected:
    // Presses back; the clicks it made.
    int Back() {
        // Clears the log first, so that clicks from earlier taps are not counted with this press.
        // The log is read straight after the key, so a click logged in a later frame is not part
        // of the result.
        TakeLog();
        Key("Escape");
        return CountLines(TakeLog(), kClick);
    }
    // Until reports a time-out itself.
    void WaitOpen(const std::string& popup, double limit = 1) { Until(limit, "alpha " + popup, "1"); }
    void WaitClosed(const std::string& popup) { Until(1, "alpha " + popup, "0"); }
};

TEST_F(BackKeyTest, ClosesTheShopScreenAndLeavesTheStartMenu) {
    PresetReturningPlayer(2);
    Launch();
    Do("tap OpenShopPanel");
    ASSERT_TRUE(Active("ShopPanel"));
    EXPECT_EQ(Back(), 1);
    EXPECT_FALSE(Active("ShopPanel"));
    EXPECT_TRUE(Active("Startpanel"));
    EXPECT_EQ(Alpha("Startpanel"), 1.0f);
    // Gives a wrongly opened quit popup time to fade in. Checked at once, its opacity could still
    // be 0 and hide a second action from the same press.
    Do("wait 0.5");
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f) << "one action per press";
}

TEST_F(BackKeyTest, ClosesTheSettingsAndBringsTheStartMenuBack) {
    PresetReturningPlayer(2);
    Launch();
    Do("tap OpenSettingsPanel");
    WaitOpen("SettingsPanel");
    // The menu leaves a moment after the popup is up, so the wait makes sure that the next press
    // really has to bring it back.
    Do("wait 0.5");
    ASSERT_FALSE(Active("Startpanel")) << "the menu went when the settings opened";
    EXPECT_EQ(Back(), 1);
    EXPECT_TRUE(Active("Startpanel"));
    EXPECT_EQ(Alpha("Startpanel"), 1.0f) << "back at once, in its resting pose";
    WaitClosed("SettingsPanel");
    // An active menu at full opacity could still ignore input, so a tap that starts the run shows
    // that it works again.
    Do("tap Play");
    EXPECT_GT(Until(1, "get GameManager.isGameRunning", "true"), 0.0);
}

TEST_F(BackKeyTest, ClosesTheRateUsPopupFirstThenLeavesTheLevelComplete) {
    PresetReturningPlayer(5);
    Launch();
    PlayUntilRunning();
    FinishLevel();
    // Both popups must be fully open before the press; otherwise the order in which the key closes
    // them would not be tested.
    WaitOpen("RateusPanel");
    WaitOpen("LevelCompletedPanel");
    EXPECT_EQ(Back(), 0) << "closing the rate-us popup makes no click";
    EXPECT_TRUE(Get<bool>("PlayerDataManager.RatePopupClosed"));
    WaitClosed("RateusPanel");
    // The reload after the second press takes about 0.5 s, so a reload started by the first one
    // would have shown within this second.
    Do("wait 1");
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 1.0f) << "no reload yet";
    EXPECT_EQ(Text("LevelText"), "Level 5");

    Back();
    EXPECT_NEAR(UntilReload(2), 0.5, kSlack);
    EXPECT_EQ(Text("LevelText"), "Level 6");
}

TEST_F(BackKeyTest, ClosesTheTutorialBeforeTheQuitPopupUnderIt) {
    Launch();  // a new player: the tutorial opens by itself at 2 s
    // Opens the quit popup before the tutorial does so by itself, which puts the tutorial on top
    // of it.
    EXPECT_EQ(Back(), 1) << "nothing open: the quit popup opens, with a click";
    WaitOpen("QuitPanel");
    // The limit is 3 and not the usual 1 because the tutorial appears about 2 s after launch.
    WaitOpen("TutorialPanel", 3);
    EXPECT_NE(Error("tap CloseQuit").find("covered"), std::string::npos) << "the tutorial is on top";
    EXPECT_EQ(Back(), 1);
    WaitClosed("TutorialPanel");
    EXPECT_EQ(Alpha("QuitPanel"), 1.0f);
    EXPECT_EQ(Back(), 1);
    WaitClosed("QuitPanel");
    Do("wait 0.5");
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f);
    EXPECT_EQ(Alpha("TutorialPanel"), 0.0f);
}

TEST_F(BackKeyTest, APopupStillFadingInIsNotOpen) {
    PresetReturningPlayer(2);
    Launch();
    EXPECT_EQ(Back(), 1);
    // A few frames leave the popup part of the way through its fade, and the two bounds below
    // confirm that before the second press is sent.
    Do("frames 3");
    const float fading = Alpha("QuitPanel");
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    EXPECT_EQ(Back(), 1) << "opacity below 1: not open, so the list ends in the quit popup again";
    WaitOpen("QuitPanel");
    // Same key, same popup, now at full opacity: this time the press closes it.
    EXPECT_EQ(Back(), 1);
    WaitClosed("QuitPanel");
}

TEST_F(BackKeyTest, OpensTheQuitPopupDuringARunWithoutStoppingIt) {
    PresetReturningPlayer(2);
    Launch();
    PlayUntilRunning();
    EXPECT_EQ(Back(), 1);
    WaitOpen("QuitPanel");
    // Checked while the popup is open and again after it has closed, so neither step may stop the
    // run.
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning"));
    Do("tap CloseQuit");
    WaitClosed("QuitPanel");
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning"));
}

// While an ad shows, the back key is the ad's, as it is its activity's on a phone.
TEST_F(BackKeyTest, UnderTheContinueVideoDoesNothing) {
    PresetReturningPlayer(4);
    Launch();
    UntilVideosLoad();
    PlayUntilRunning();
    VideosLoaded(false, true);
    // A recognisable z of 42 lets the last check tell a run continued from this point from one
    // that started over.
    LivePart<RunState>()->ContinuePosition = {0.0f, 0.0f, 42.0f};
    Crash();
    WaitOpen("GameOverPanel");
    Do("tap ContinueBtn");
    ASSERT_EQ(Value("ads")["onScreen"], "rewarded");
    // Three presses, because one that slipped through could close the game-over popup and a
    // further one act on whatever lay beneath it.
    for (int i = 0; i < 3; ++i) Key("Escape");
    Do("wait 0.8");  // a reload would have begun by now
    EXPECT_EQ(Value("ads")["onScreen"], "rewarded") << "the video plays on";
    EXPECT_EQ(Alpha("GameOverPanel"), 1.0f) << "no reload under the video";
    EXPECT_FALSE(Active("Startpanel"));
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f);
    // The presses must not have cost the player the reward, so the ad is now watched to its end
    // and the run has to resume.
    Do("ad watch");
    Do("frames 2");
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning")) << "the reward continues the run it was asked for";
    EXPECT_FALSE(Active("Startpanel"));
    EXPECT_NEAR(LivePart<GameRun>()->camController->transform().position().z, 42.0f, 0.2f);
}

TEST_F(BackKeyTest, ClosesAnInterstitialOnlyOnceItsCloseControlIsUp) {
    PresetReturningPlayer(2);
    Launch();
    CloseInterstitial();
    ASSERT_GE(Until(60, "get FacebookAds.isIntersialLoaded", "true"), 0.0);
    LivePart<FacebookAds>()->ShowInterstitial();
    Do("frames 1");
    ASSERT_EQ(Value("ads")["onScreen"], "interstitial");
    // If the close control were already up, Escape would rightly close the ad and the next check
    // would fail for the wrong reason.
    ASSERT_FALSE(Active("AdClose"));
    Key("Escape");
    EXPECT_EQ(Value("ads")["onScreen"], "interstitial") << "no close control yet: the key is ignored";
    Do("wait 0.5");
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f) << "nor does it reach the game under the ad";
    EXPECT_GE(Until(10, "active AdClose", "true"), 0.0);
    Key("Escape");
    // A null here means that no ad is on screen.
    EXPECT_EQ(Value("ads")["onScreen"], nullptr) << "the key closes the interstitial";
    Do("wait 0.5");
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f) << "the same press does not also ask to quit";
    EXPECT_EQ(Back(), 1) << "the next press is the game's again";
    WaitOpen("QuitPanel");
}

// After the run: the level-complete popup leads on to the next level, the
// game-over popup to the same level on the same layout.
TEST_F(BackKeyTest, ReloadsFromTheEndOfARun) {
    const struct {
        const char* name;
        bool finish;
        const char* popup;
        int level;
        int layoutMode;  // what the reload's road builder will read
    } cases[] = {
        {"level complete", true, "LevelCompletedPanel", 4, 1},
        {"game over", false, "GameOverPanel", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset layout mode is 0, so the finished level has to change it to 1 while the crash
        // leaves it at 0. Starting from level 3, finishing leads to 4 and crashing stays at 3.
        Preset({{"NewUser", 1}, {"CurrentLevelNumber", 3}, {"NewRoad", 0}});
        Launch();
        PlayUntilRunning();
        if (c.finish)
            FinishLevel();
        else
            Crash();
        WaitOpen(c.popup);
        // Read before the back key is pressed: the mode must already be stored when the popup is
        // open, since the reload depends on it.
        EXPECT_EQ(Stored("NewRoad"), c.layoutMode);
        // Kept from before the reload, to be compared afterwards in the game-over case. The
        // finished level has no such check because it moves on to another level.
        const Json layout = Stored("CurrentLevelRoadBlocks");
        EXPECT_EQ(Back(), 0);
        EXPECT_NEAR(UntilReload(2), 0.5, kSlack);
        EXPECT_EQ(Text("LevelText"), "Level " + std::to_string(c.level));
        if (!c.finish) {
            EXPECT_EQ(Stored("CurrentLevelRoadBlocks"), layout) << "the same road again";
        }
        EXPECT_EQ(Alpha(c.popup), 0.0f);
        // Ends this case's game so that the next case can preset its own values and launch afresh.
        console_.reset();
        app_.reset();
    }
}

}  // namespace
}  // namespace zestrun::flow_test
