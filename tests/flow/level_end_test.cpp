// The two ends of a run, the finish and the crash, and what follows them:
// the level reward and its doubling, the bonus level's reload, the continue
// offer with its countdown, and the rate-us offers.
#include <algorithm>
#include <climits>

#include "engine/anim/tween.h"
#include "engine/render/camera.h"
#include "flow/game_harness.h"
#include "game/audio/sound_manager.h"
#include "game/player/object_shake.h"

namespace zestrun::flow_test {
namespace {

// Plays whole runs through the console and checks what a finish or a crash leaves in the popups,
// the wallet and the store. A test brings a launch to a running car, ends the run with FinishLevel
// or Crash, then steps time with waits and measures delays as differences of Now(), within kSlack.
// Events() and TakeLog() hand over what has gathered since they were last called, so a bare call
// just before an action clears the way for an exact comparison. RatingTest builds on the same
// fixture and carries one launch through several levels.
class LevelEndTest : public GameHarness {
protected:
    // Launches on `level` as a returning player and drives until the car runs.
    // Starts `level` and plays it, once the network has loaded its videos, or with no network at all.
    enum class Network { Online, Offline };
    void RunLevel(int level, Network network = Network::Online) {
        PresetReturningPlayer(level);
        Launch();
        // Settled before the run starts, because the loaded videos decide whether a finish shows
        // x2Button and a crash shows ContinueBtn.
        if (network == Network::Online)
            UntilVideosLoad();
        else
            Do("ads offline");
        PlayUntilRunning();
    }
};

// The wallet goes 100, then 125 when the popup opens, then 150 after the doubling video.
// CollectedLevelCoins shows 50 at the end because it counts this level's coins, 25 + 25, not the
// wallet.
TEST_F(LevelEndTest, FinishingANormalLevelOpensThePopupAndPaysTheReward) {
    RunLevel(3);
    VideosLoaded(/*doubling=*/true, /*continuing=*/false);
    ASSERT_EQ(Coins(), 100);
    // Drops the events of the launch and the start, so that the next call holds just what the
    // finish logged.
    Events();

    FinishLevel();
    const double finished = Now();
    EXPECT_EQ(Events(), Json::array({"Level 3 Completed"}));
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_TRUE(Active("x2Button")) << "the doubling video is loaded";

    // Stops just short of the 0.5 s at which the popup is due. Up to then neither the coins nor
    // the level number may have moved.
    Do("wait " + std::to_string(0.5 - kSlack));
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 0.0f);
    EXPECT_EQ(Coins(), 100) << "the reward comes with the popup";
    EXPECT_EQ(Stored("CurrentLevelNumber"), 3);

    EXPECT_GT(Until(1, "alpha LevelCompletedPanel", "1"), 0.0);
    // Until returns once the panel is fully opaque, so the time measured is the delay plus the
    // fade: 0.5 + 0.25 = 0.75 s.
    EXPECT_NEAR(Now() - finished, 0.5 + 0.25, kSlack) << "opened 0.5 s after the finish, then its fade";
    EXPECT_EQ(Coins(), 125);
    EXPECT_EQ(Json::parse(Stored("PlayerData").get<std::string>())["Coins"], 125) << "the wallet saves at once";
    EXPECT_EQ(Stored("CurrentLevelNumber"), 4);
    EXPECT_EQ(Stored("NewRoad"), 1) << "the next level gets a new layout";
    // The store already holds 4 at this point, so a title built from the stored number now would
    // name the wrong level.
    EXPECT_EQ(LivePart<Menus>()->LevelCompleteTitle->text, "LEVEL 3 COMPLETED")
        << "the title names the level just played";
    EXPECT_LE(LivePart<SoundManager>()->musicSource->volume, 0.0f) << "the engine sound has faded out";

    // Doubling: the control shows the video; the network's validated reward pays once more.
    Do("tap x2Button");
    EXPECT_EQ(Value("ads")["onScreen"], "rewarded");
    // The tap alone pays nothing; the coins come after the video has been watched.
    EXPECT_EQ(Coins(), 125);
    Do("ad watch");
    Do("frames 2");
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Text("CollectedLevelCoins"), "<sprite name=coin> 50");
    EXPECT_FALSE(Active("x2Button"));

    Do("tap MovetoNextLevel");
    const double next = Now();
    EXPECT_GT(UntilText(2, "LevelText", "Level 4"), 0.0);
    EXPECT_NEAR(Now() - next, 0.5, kSlack);
    EXPECT_EQ(Coins(), 150);
}

TEST_F(LevelEndTest, WithoutTheDoublingVideoTheDoublingControlIsHidden) {
    RunLevel(3, Network::Offline);
    FinishLevel();
    EXPECT_GT(Until(2, "alpha LevelCompletedPanel", "1"), 0.0);
    EXPECT_FALSE(Active("x2Button"));
    // The console refuses to tap a hidden control, and the wallet below stays at 100 + 25, the
    // plain level reward.
    EXPECT_EQ(Error("tap x2Button"), "'x2Button' is inactive");
    EXPECT_EQ(Coins(), 125);
}

// The reward and the next level number are stored when the popup opens,
// 0.5 s after the finish; a game ended before that loses neither.
TEST_F(LevelEndTest, EndingTheGameSoonAfterTheFinishKeepsOrAdvancesTheLevelWhole) {
    // The cases bracket the moment the popup opens. Level, layout flag and coins must move
    // together: before it the store holds 3, 0 and 100, after it 4, 1 and 125, and never a mix of
    // the two.
    const struct {
        double endAfter;
        int level;
        int coins;
    } cases[] = {
        {0.1, 3, 100},
        {0.5 - kSlack, 3, 100},
        {0.5 + kSlack, 4, 125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ended " + std::to_string(c.endAfter) + " s after the finish");
        Preset({{"NewUser", 1}, {"CurrentLevelNumber", 3}, {"NewRoad", 0}});
        Launch();
        // Brings the wallet to exactly 100 whatever the launch began with: from 30 coins it adds
        // 70.
        LivePart<CoinsManager>()->AddCoin(100 - Coins());
        PlayUntilRunning();
        FinishLevel();
        Do("wait " + std::to_string(c.endAfter));
        // What the store holds as the game ends.
        EXPECT_EQ(Stored("CurrentLevelNumber"), c.level);
        EXPECT_EQ(Stored("NewRoad"), c.level == 3 ? 0 : 1) << "an unfinished level keeps its layout";
        EXPECT_EQ(Json::parse(Stored("PlayerData").get<std::string>())["Coins"], c.coins);
        // Read before the restart, to compare with what the store holds after it. An unfinished
        // level 3 must come back with the same road blocks; for level 4 no comparison is made,
        // since it gets a new layout.
        const Json layout = Stored("CurrentLevelRoadBlocks");
        Do("restart");
        if (c.level == 3) {
            EXPECT_EQ(Stored("CurrentLevelRoadBlocks"), layout);
        }
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Text("LevelText"), "Level " + std::to_string(c.level));
        EXPECT_EQ(Alpha("LevelCompletedPanel"), 0.0f);
        // Lets go of this launch, the console before the app, so that the next case starts afresh
        // from its own preset.
        console_.reset();
        app_.reset();
    }
}

// The level number saturates as the wallet does: finishing the last one stays on it.
TEST_F(LevelEndTest, TheLevelNumberStopsAtTheLargestInt) {
    // The first row takes the last real step, from 2147483646 to 2147483647; the second starts at
    // the limit and must stay there.
    const struct {
        int level;
        int next;
    } cases[] = {{2147483646, 2147483647}, {2147483647, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Preset({{"NewUser", 1}, {"CurrentLevelNumber", c.level}});
        Launch();
        PlayUntilRunning();
        FinishLevel();
        // Long enough to pass the 0.5 s after which the next level number is stored.
        Do("wait 0.8");
        EXPECT_EQ(Stored("CurrentLevelNumber"), c.next);
        Key("Q");  // the debug key's skip saturates too
        // The condition keeps the test itself from computing INT_MAX + 1, which would overflow a
        // signed int. Both rows arrive here at INT_MAX, so Q must leave the number as it is.
        EXPECT_EQ(Stored("CurrentLevelNumber"), c.next == INT_MAX ? INT_MAX : c.next + 1);
        console_.reset();
        app_.reset();
    }
}

TEST_F(LevelEndTest, ABonusLevelReloadsOnTheNextLevelWithoutPopupOrReward) {
    // A fatal assertion inside a helper only leaves that helper; the wrapper makes it end this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(LaunchOnBonusLevel());
    VideosLoaded(true, true);
    PlayUntilRunning();
    LivePart<CoinsManager>()->AddCoin(7);  // the coins on the bonus road
    Events();

    FinishLevel();
    const double finished = Now();
    EXPECT_EQ(Events(), Json::array({"Level 10 Completed"}));
    // Well past the 0.5 s at which a normal level would open its popup and pay, yet short of the
    // 2.7 s at which a bonus level moves on. The wallet therefore shows 100 + 7 and no reward.
    Do("wait 2.5");
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 0.0f);
    EXPECT_EQ(Coins(), 107) << "only the coins on the road";
    EXPECT_EQ(Text("LevelText"), "Level 10");
    // Waits for what is left until just after 2.7 s, about 0.2 s plus the slack. The new number is
    // then stored while the reload, another 0.5 s away, has not happened yet.
    Do("wait " + std::to_string(2.7 + kSlack - (Now() - finished)));
    EXPECT_EQ(Stored("CurrentLevelNumber"), 11);
    EXPECT_EQ(Stored("NewRoad"), 1) << "level 11 gets a new layout";

    EXPECT_GT(UntilText(2, "LevelText", "Level 11"), 0.0);
    EXPECT_NEAR(Now() - finished, 2.7 + 0.5, kSlack) << "2.7 s of game time, then the 0.5 s of real time of the reload";
    EXPECT_EQ(Coins(), 107);
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 0.0f);
    EXPECT_FALSE(Active("BonusCoinCounter"));
}

TEST_F(LevelEndTest, ACrashWithoutAContinueVideoOffersReplayAndShopOnly) {
    RunLevel(4, Network::Offline);
    Events();
    Crash();
    EXPECT_EQ(Events(), Json::array({"Level 4 Failed"}));
    EXPECT_TRUE(engine::Camera::main()->GetComponent<ObjectShake>()->shaking());
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_EQ(Object("GamePanel")->GetComponent<engine::Animator>()->currentState(), "Open");
    EXPECT_GT(Until(1, "alpha GameOverPanel", "1"), 0.0);
    // The second pass comes three seconds later. With a video loaded the countdown would by then
    // have left 10, so an unchanged label shows that none was started.
    for (int check = 0; check < 2; ++check) {
        EXPECT_FALSE(Active("ContinueBtn"));
        EXPECT_TRUE(Active("ReplayBtn"));
        EXPECT_TRUE(Active("ShopBtn"));
        EXPECT_EQ(Text("CountDown"), "10") << "no countdown runs";
        Do("wait 3");
    }

    Do("tap ReplayBtn");
    EXPECT_NEAR(UntilReload(2), 0.5, kSlack);
    EXPECT_EQ(Text("LevelText"), "Level 4");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 4);
    EXPECT_EQ(Stored("NewRoad"), 0) << "a retry lays the stored layout again";
}

TEST_F(LevelEndTest, ACrashWithAContinueVideoCountsDownTenToZero) {
    RunLevel(4);
    VideosLoaded(false, true);
    Crash();
    const double crashed = Now();
    ASSERT_TRUE(Active("ContinueBtn"));
    EXPECT_FALSE(Active("ReplayBtn"));
    EXPECT_FALSE(Active("ShopBtn"));

    // Frame by frame: when each count appears, when replay and shop come back, when the offer goes.
    std::vector<std::pair<std::string, double>> counts;
    // A negative time means not seen yet. If the offer never went, the loop would end at 13 s and
    // the comparison with 11 s would fail on -1.
    double replayBack = -1.0;
    double offerGone = -1.0;
    // Both start outside the range of the pulse, so the first sample replaces them.
    float smallest = 10.0f;
    float largest = 0.0f;
    const engine::Transform& label = Object("CountDown")->transform();
    while (offerGone < 0.0 && Now() - crashed < 13.0) {
        const std::string shown = Text("CountDown");
        // Adds an entry only when the text changes, so each count is kept once, with the time of
        // the first frame that showed it.
        if (counts.empty() || counts.back().first != shown) counts.emplace_back(shown, Now() - crashed);
        if (replayBack < 0.0 && Active("ReplayBtn")) {
            replayBack = Now() - crashed;
            EXPECT_TRUE(Active("ShopBtn"));
        }
        if (!Active("ContinueBtn")) offerGone = Now() - crashed;
        smallest = std::min(smallest, label.localScale().x);
        largest = std::max(largest, label.localScale().x);
        Do("frames 1");
    }
    // Has to be fatal, because the loop below indexes entries 0 to 10. Entry i shows 10 - i at i
    // seconds: 10 at once, 7 after three seconds, 0 after ten, and the offer goes one second
    // later.
    ASSERT_EQ(counts.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(counts[i].first, std::to_string(10 - i));
        EXPECT_NEAR(counts[i].second, i, kSlack) << "count " << 10 - i;
    }
    EXPECT_NEAR(replayBack, 2.0, kSlack);
    EXPECT_NEAR(offerGone, 11.0, kSlack);
    EXPECT_NEAR(smallest, 1.0f, 0.02f) << "the label pulses between 1 and 1.2";
    EXPECT_NEAR(largest, 1.2f, 0.02f);
    EXPECT_EQ(engine::Tween::Count(Object("CountDown")), 0) << "the pulse stops with the countdown";
}

TEST_F(LevelEndTest, ContinuingMovesTheRigToTheLastContinuePointAndRunsOn) {
    RunLevel(4);
    VideosLoaded(false, true);
    engine::Transform& rig = LivePart<GameRun>()->camController->transform();
    // The rig and the continue point differ in every coordinate, so the result tells which were
    // taken: x 1.5 and y 2 stay from the rig, z 42 comes from the continue point.
    rig.setPosition({1.5f, 2.0f, 80.0f});
    LivePart<RunState>()->ContinuePosition = {9.0f, 9.0f, 42.0f};
    Crash();
    EXPECT_GT(Until(1, "alpha GameOverPanel", "1"), 0.0);
    Events();
    TakeLog();

    Do("tap ContinueBtn");
    EXPECT_EQ(Value("ads")["onScreen"], "rewarded");
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning")) << "the run waits for the reward";
    Do("ad watch");  // the network grants the reward
    Do("frames 2");
    EXPECT_EQ(Events(), Json::array({"Game Continue with Ad"}));
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_EQ(rig.position().x, 1.5f);
    EXPECT_EQ(rig.position().y, 2.0f);
    EXPECT_NEAR(rig.position().z, 42.0f, 0.2f) << "only z of the continue point is used (then a frame's drive)";
    EXPECT_GT(Until(1, "alpha GameOverPanel", "0"), 0.0);

    // The countdown is not stopped: it hides the offer in the closed popup at its end.
    EXPECT_TRUE(Active("ContinueBtn"));
    // Twelve seconds outlast the eleven that the offer stays up after a crash.
    EXPECT_GT(Until(12, "active ContinueBtn", "false"), 0.0);

    // A second crash in the same scene pulses the label once, not twice.
    Crash();
    EXPECT_TRUE(Active("ContinueBtn"));
    EXPECT_EQ(engine::Tween::Count(Object("CountDown")), 1);
    EXPECT_EQ(Text("CountDown"), "10");
}

// Reaches the levels that may offer a rating without playing those in between. A closed popup is
// remembered across levels until the application restarts, while a given rating is stored and
// outlives the restart.
class RatingTest : public LevelEndTest {
protected:
    // Presses Q until the start menu shows `level`.
    void SkipToLevel(int level) {
        // Waits for each reload to show its level before pressing Q again. A failed wait leaves
        // the helper, so the loop cannot spin; a level already reached needs no press.
        while (Get<int>("GameManager.CurrentLevelNumber") < level) {
            const int next = Get<int>("GameManager.CurrentLevelNumber") + 1;
            Key("Q");
            ASSERT_GT(UntilText(2, "LevelText", "Level " + std::to_string(next)), 0.0);
        }
    }
    // Plays the level on the start menu to its finish; true when the rate-us popup then opened.
    bool FinishAndSeeRating() {
        PlayUntilRunning();
        FinishLevel();
        const double finished = Now();
        Do("wait " + std::to_string(0.5 - kSlack));
        EXPECT_EQ(Alpha("RateusPanel"), 0.0f) << "never before 0.5 s";
        // A popup that stays closed is a valid answer here, so the console's reply is inspected
        // and a timeout becomes false.
        const Json opened = Run("until 1 alpha RateusPanel = 1");
        if (!opened["ok"].get<bool>()) return false;
        EXPECT_NEAR(Now() - finished, 0.5 + 0.25, kSlack);
        return true;
    }
};

TEST_F(RatingTest, OfferedAfterLevelsEndingInFiveUntilClosedForTheRunOrRated) {
    PresetReturningPlayer(5);
    Launch();
    EXPECT_TRUE(FinishAndSeeRating()) << "level 5";
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 1.0f) << "both popups are open";
    TakeLog();
    Do("tap CloseRateUSPanel");
    EXPECT_EQ(CountLines(TakeLog(), kClick), 0) << "closing the rate-us popup makes no click";
    EXPECT_TRUE(Get<bool>("PlayerDataManager.RatePopupClosed"));
    EXPECT_GT(Until(1, "alpha RateusPanel", "0"), 0.0);

    Do("tap MovetoNextLevel");
    ASSERT_GT(UntilText(2, "LevelText", "Level 6"), 0.0);
    EXPECT_FALSE(FinishAndSeeRating()) << "level 6";
    Do("tap MovetoNextLevel");
    ASSERT_GT(UntilText(2, "LevelText", "Level 7"), 0.0);
    SkipToLevel(15);
    EXPECT_FALSE(FinishAndSeeRating()) << "level 15: closed once in this run";

    // A new run of the application forgets the close; only pressing rate is stored.
    Do("restart");
    EXPECT_FALSE(Get<bool>("PlayerDataManager.RatePopupClosed"));
    // Finishing level 15 stored 16, so the restart begins there and nine presses lead to 25.
    SkipToLevel(25);
    EXPECT_TRUE(FinishAndSeeRating()) << "level 25 after a restart";
    Events();
    TakeLog();
    Do("tap RateUs");
    EXPECT_EQ(Events(), Json::array({"Rateus Clicked"}));
    EXPECT_EQ(CountLines(TakeLog(), kClick), 1);
    EXPECT_EQ(Stored("Rated"), 1);
    EXPECT_EQ(Value("opened"), Json::array({"market://details?id=com.zestrun.game"}));
    EXPECT_TRUE(Get<bool>("PlayerDataManager.RatePopupClosed"));

    // The restart clears RatePopupClosed, so at level 35 only the stored Rated can hold the offer
    // back.
    Do("restart");
    SkipToLevel(35);
    EXPECT_FALSE(FinishAndSeeRating()) << "level 35: the player has rated";
}

}  // namespace
}  // namespace zestrun::flow_test
