// The application going to the background, and the debug keys that stay in
// the game (Space: the test colour theme, A: level 70, Q: the next level).
#include <cstdio>

#include "engine/render/camera.h"
#include "flow/game_harness.h"
#include "game/player/cam_controller.h"

namespace zestrun::flow_test {
namespace {

// Sends the application to the background and back, and presses the debug keys, checking what
// stops, what is stored and what the screen shows. PauseTest compares two separate states, the run
// itself and the driving of the rig: a pause ends the second and leaves the first alone until the
// player taps continue. DebugKeyTest checks the effect of a key at once and, where a level number
// changes, again after the scene has reloaded.
class PauseTest : public GameHarness {
protected:
    // Reads whether the component on the rig is enabled, which isGameRunning does not tell: under
    // the pause popup this is false while the run still counts as running.
    bool RigDriving() { return LivePart<GameRun>()->camController->GetComponent<CamController>()->enabled(); }
};

TEST_F(PauseTest, OutsideARunAPauseIsOnlyLogged) {
    PresetReturningPlayer(2);
    Launch();
    TakeLog();
    Do("pause");
    Do("resume");
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "OnApplicationPause : True"), 1);
    EXPECT_EQ(CountLines(log, "OnApplicationPause : False"), 1);
    // Gives a popup the time to appear; during a run it is fully open within a second.
    Do("wait 1");
    EXPECT_EQ(Alpha("PausePanel"), 0.0f);
    EXPECT_TRUE(RigDriving());
}

TEST_F(PauseTest, DuringARunThePausePopupWaitsForContinue) {
    PresetReturningPlayer(2);
    Launch();
    PlayUntilRunning();
    // The wallet now holds 105 while the label still reads 100, so the later change of the text
    // marks the moment of the refresh.
    LivePart<CoinsManager>()->AddCoin(5);  // a coin whose counter text is not refreshed yet
    ASSERT_EQ(Text("HomeCoinsText"), "<sprite name=coin>100");

    Do("pause");
    const double paused = Now();
    EXPECT_FALSE(RigDriving());
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning")) << "a pause does not stop the run";
    Until(1, "alpha PausePanel", "1");
    Do("resume");
    EXPECT_GT(UntilText(2, "HomeCoinsText", "<sprite name=coin>105"), 0.0);
    EXPECT_NEAR(Now() - paused, 1.0, kSlack) << "the counters are refreshed 1 s after the pause";
    Do("wait 1");
    EXPECT_EQ(Alpha("PausePanel"), 1.0f) << "coming back does not close the popup";
    EXPECT_FALSE(RigDriving());

    Do("tap ContinueAfterPause");
    Until(1, "alpha PausePanel", "0");
    EXPECT_TRUE(RigDriving());
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning"));
}

// While PAUSED shows nothing drives: a drag does not steer the car, and the
// car stands, so no run can be lost under the popup.
TEST_F(PauseTest, NothingDrivesWhilePausedShows) {
    PresetReturningPlayer(2);
    Launch();
    PlayUntilRunning();
    Do("drag 0.5 0.75 0.5 0.7 0.3");  // a little way on first
    Do("pause");
    Until(1, "alpha PausePanel", "1");
    Do("resume");
    // Taken after the resume, so that the exact comparison below covers the three drags and the
    // two idle seconds after them.
    const Json before = Value("pos Player");
    for (const char* drag : {"drag 0.5 0.75 0.05 0.75 0.5", "drag 0.5 0.75 0.95 0.3 0.5", "drag 0.2 0.9 0.8 0.2 1"})
        Do(drag);
    Do("wait 2");
    EXPECT_EQ(Value("pos Player"), before) << "the car stood still";
    EXPECT_TRUE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_EQ(Alpha("GameOverPanel"), 0.0f);
    EXPECT_EQ(Alpha("PausePanel"), 1.0f);

    Do("tap ContinueAfterPause");
    EXPECT_FALSE(Get<bool>("GameManager.isPaused"));
    Do("drag 0.5 0.75 0.3 0.75 0.3");
    EXPECT_NE(Value("pos Player"), before) << "after CONTINUE the drag steers again";
}

class DebugKeyTest : public GameHarness {};

TEST_F(DebugKeyTest, SpaceAppliesTheTestTheme) {
    PresetReturningPlayer(2);
    Launch();
    const ThemePainter& gm = *LivePart<ThemePainter>();
    const ColorRow test = gm.TestColorCombination;
    // A colour no palette entry has, so the scene start's theme cannot pass for the test row.
    const engine::Color unset{0.5f, 0.25f, 0.125f, 0.0f};
    // The braces copy the handles, not the materials, so the colour set here is the one read back
    // through gm below.
    for (const auto& material : {gm.PlayerMaterial, gm.ObstacleMaterial, gm.RoadMaterial}) material->color = unset;
    engine::Camera::main()->backgroundColor = unset;
    TakeLog();
    Key("Space");
    char expectedLine[96];
    std::snprintf(expectedLine, sizeof expectedLine, "random color index(%.1f, %.1f, %.1f, %.1f)", test.x, test.y,
                  test.z, test.w);
    EXPECT_EQ(CountLines(TakeLog(), expectedLine), 1);
    // A theme row holds palette indices as floats, in the order player, obstacle, road,
    // background: an x of 2.0 would pick colors[2] for the player.
    EXPECT_EQ(gm.PlayerMaterial->color, gm.colors[static_cast<std::size_t>(test.x)]);
    EXPECT_EQ(gm.ObstacleMaterial->color, gm.colors[static_cast<std::size_t>(test.y)]);
    EXPECT_EQ(gm.RoadMaterial->color, gm.colors[static_cast<std::size_t>(test.z)]);
    EXPECT_EQ(engine::Camera::main()->backgroundColor, gm.colors[static_cast<std::size_t>(test.w)]);
}

TEST_F(DebugKeyTest, AStoresLevelSeventyThatTheNextAttemptPlays) {
    PresetReturningPlayer(3);
    Launch();
    Key("A");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 70);
    EXPECT_EQ(Text("LevelText"), "Level 3") << "the texts follow only at the next load";
    EXPECT_EQ(LivePart<Menus>()->LevelCompleteTitle->text, "LEVEL 3 COMPLETED");

    PlayUntilRunning();
    // A crash and a replay reload the scene without advancing the level, so the stored 70 appears
    // unchanged.
    Crash();
    Until(1, "alpha GameOverPanel", "1");
    Do("tap ReplayBtn");
    UntilReload(2);
    EXPECT_EQ(Text("LevelText"), "Level 70");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 70);
}

TEST_F(DebugKeyTest, QSkipsToTheNextLevelWithANewLayout) {
    // NewRoad starts at 0, so the 1 found below can only come from the key.
    Preset({{"NewUser", 1}, {"CurrentLevelNumber", 3}, {"NewRoad", 0}});
    Launch();
    Key("Q");
    EXPECT_EQ(Stored("CurrentLevelNumber"), 4) << "stored at once";
    EXPECT_EQ(Stored("NewRoad"), 1);
    EXPECT_NEAR(UntilReload(2), 0.5, kSlack);
    EXPECT_EQ(Text("LevelText"), "Level 4");
}

}  // namespace
}  // namespace zestrun::flow_test
