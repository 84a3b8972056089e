// The bot in the whole game: each of its modes from the start menu to the
// popup it ends on, and its only way of acting, the pointer of the input
// system. Every case runs on a seeded game (the harness's seed 7), so the
// roads, the bot's choices and the results replay exactly.
#include "game/bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flow/game_harness.h"
#include "game/player/coin_script.h"

namespace zestrun::bot_test {
namespace {

using flow_test::GameHarness;

class AutoplayTest : public GameHarness {
protected:
    // From now on every run's result is kept in runs_.
    void RecordRuns() {
        app_->autoplay()->onRunEnded = [this](const RunResult& r) { runs_.push_back(r); };
    }

    // Runs frames until `count` runs have ended; false (reported) after `limit` game seconds.
    bool UntilRuns(std::size_t count, double limit) {
        const double start = Now();
        while (runs_.size() < count) {
            if (Now() - start >= limit) {
                ADD_FAILURE() << "only " << runs_.size() << " of " << count << " runs ended in " << limit << " s";
                return false;
            }
            app_->RunFixedFrame();
        }
        return true;
    }

    int CoinsOnRoad() const { return static_cast<int>(app_->engine().FindObjectsOfType<CoinScript>().size()); }
    float CarX() { return Object("Player")->transform().position().x; }

    std::vector<RunResult> runs_;
};

// ---------------------------------------------------------------------------
// run: one run, then the popup stays open

TEST_F(AutoplayTest, RunModeDrivesLevelOneFromPlayToTheLevelCompletePopup) {
    Launch();  // a fresh data folder: a new player, whose tutorial opens by itself during the run
    RecordRuns();
    const int balance = Coins();
    const int onRoad = CoinsOnRoad();
    ASSERT_GT(onRoad, 0);

    Do("autoplay run");
    ASSERT_GT(Until(120, "alpha LevelCompletedPanel", "1"), 0.0);
    const int collected = onRoad - CoinsOnRoad();
    EXPECT_GT(collected, 0) << "the coins ahead pull the bot's car";
    EXPECT_EQ(Coins(), balance + collected + 25) << "the road's coins and the level reward";
    EXPECT_EQ(Stored("CurrentLevelNumber"), 2);
    EXPECT_FALSE(Get<bool>("GameManager.isGameover"));
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_EQ(runs_[0].level, 1);
    EXPECT_TRUE(runs_[0].finished);
    EXPECT_EQ(runs_[0].coins, collected);
    const flow_test::Json events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), flow_test::Json("Play Button Clicked")), 1)
        << "the bot presses Play once a run: " << events;

    // One run only: the bot lets go and leaves the popup to whoever plays next.
    EXPECT_FALSE(app_->autoplay()->acting());
    Do("wait 3");
    EXPECT_EQ(Alpha("LevelCompletedPanel"), 1.0f);
    EXPECT_EQ(runs_.size(), 1u);
    EXPECT_FALSE(engine::Input::GetMouseButton()) << "the steering finger was lifted";
}

// The car reads a press in its fixed step, which some frames do not have (at
// 60 fps one in six, at 144 fps most): the press must still reach it.
// Levels from every grade mix, up to the longest road of 10 blocks.
struct RoadCase {
    int level = 1;
    int fps = 60;
};

class RunModeRoadTest : public AutoplayTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RunModeRoadTest, FinishesTheLevel) {
    const RoadCase c = GetParam();
    options_.fps = c.fps;
    Preset({{"NewUser", 1}, {"CurrentLevelNumber", c.level}, {"NewRoad", 1}});
    Launch();
    RecordRuns();
    Do("autoplay run");
    ASSERT_TRUE(UntilRuns(1, 120));
    EXPECT_TRUE(runs_[0].finished) << "crashed after " << runs_[0].seconds << " s";
    EXPECT_EQ(runs_[0].level, c.level);
    EXPECT_NE(Object("Player")->GetComponent<PlayerControl>()->objPlane.normal, engine::Vector3::zero())
        << "the car never took the bot's press, so the finger steered nothing";
    EXPECT_GT(Until(2, "alpha LevelCompletedPanel", "1"), 0.0);
    EXPECT_EQ(Stored("CurrentLevelNumber"), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, RunModeRoadTest,
                         ::testing::Values(RoadCase{1, 30}, RoadCase{1, 90}, RoadCase{1, 144}, RoadCase{1, 250},
                                           RoadCase{12, 60}, RoadCase{55, 60}, RoadCase{115, 60}, RoadCase{301, 60}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.fps) +
                                    "Fps";
                         });

// ---------------------------------------------------------------------------
// crash: one run into an obstacle that ends it

TEST_F(AutoplayTest, CrashModeEndsTheRunOnTheGameOverPopup) {
    Launch();
    RecordRuns();
    Do("autoplay crash");
    ASSERT_GT(Until(60, "get GameManager.isGameover", "true"), 0.0);
    EXPECT_TRUE(Active("CrashMarker")) << "the car itself hit a crash obstacle";
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_GT(Until(2, "alpha GameOverPanel", "1"), 0.0);
    EXPECT_EQ(Stored("CurrentLevelNumber"), 1);
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_FALSE(runs_[0].finished);
    EXPECT_EQ(runs_[0].level, 1);

    // Past the moment the replay control shows (2 s): the bot taps nothing.
    EXPECT_FALSE(app_->autoplay()->acting());
    Do("wait 5");
    EXPECT_EQ(Alpha("GameOverPanel"), 1.0f);
    EXPECT_TRUE(Get<bool>("GameManager.isGameover"));
    EXPECT_EQ(runs_.size(), 1u);
}

// ---------------------------------------------------------------------------
// on: plays on and on

// Switched on over the crash's popup (with the new player's tutorial open
// over it as well), the bot replays the level, then goes on to the next ones.
TEST_F(AutoplayTest, OnModeReplaysAfterACrashAndAdvancesAfterAFinish) {
    Launch();
    RecordRuns();
    Do("autoplay crash");
    ASSERT_GT(Until(60, "alpha GameOverPanel", "1"), 0.0);
    Do("autoplay on");
    ASSERT_TRUE(UntilRuns(5, 400));

    EXPECT_EQ(runs_[0].level, 1);
    EXPECT_FALSE(runs_[0].finished);
    int finished = 0;
    for (std::size_t i = 1; i < runs_.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const RunResult& before = runs_[i - 1];
        EXPECT_EQ(runs_[i].level, before.level + (before.finished ? 1 : 0))
            << "a finish leads to the next level, a crash to the same one";
        finished += runs_[i].finished ? 1 : 0;
    }
    EXPECT_GE(finished, 3);
    EXPECT_TRUE(app_->autoplay()->acting());
    const int next = runs_.back().level + (runs_.back().finished ? 1 : 0);  // stored as the popup opens
    EXPECT_GT(Until(2, "store CurrentLevelNumber", std::to_string(next)), 0.0);
}

// ---------------------------------------------------------------------------
// The bot's hand: the pointer of an input system, nothing else

// A bot of the test's own drives the run that the console started, its hand
// on the game's input system or on a spare one the game never reads. On the
// spare the car must keep its line (a bump may nudge it a little): the bot
// has no other way to move it.
struct HandCase {
    const char* name = "";
    bool handOnGame = true;
};

class BotHandTest : public AutoplayTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(BotHandTest, MovesTheCarOnlyWhenTheGameReadsItsPointer) {
    // Made before the game's own: the newest input system is the one the game reads.
    engine::InputSystem spare;
    PresetReturningPlayer(1);
    Launch();
    PlayUntilRunning();
    engine::InputSystem& hand = GetParam().handOnGame ? *app_->input() : spare;
    Autoplay bot(app_->engine(), hand);
    std::optional<RunResult> result;
    bot.onRunEnded = [&result](const RunResult& r) { result = r; };
    app_->engine().AddSystem(&bot);
    bot.setMode(AutoplayMode::Run);

    const float startX = CarX();
    float farthest = 0.0f;
    const double start = Now();
    while (!result && Now() - start < 40.0) {
        app_->RunFixedFrame();
        farthest = std::max(farthest, std::fabs(CarX() - startX));
    }
    const std::size_t unread = spare.queuedPointerEvents();
    app_->engine().RemoveSystem(&bot);

    ASSERT_TRUE(result) << "the run did not end";
    EXPECT_EQ(result->level, 1) << "a run the bot joined is reported as its own";

    if (GetParam().handOnGame) {
        EXPECT_GT(farthest, 1.0f) << "the bot steers round the obstacles";
        EXPECT_EQ(unread, 0u);
    } else {
        EXPECT_LT(farthest, 0.25f) << "the car moved without the game seeing a pointer";
        EXPECT_GT(unread, 0u) << "the bot did act, on the spare input system";
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, BotHandTest,
                         ::testing::Values(HandCase{"OnTheGamesInput", true}, HandCase{"OnASpareInput", false}),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zestrun::bot_test
