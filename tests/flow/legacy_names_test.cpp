// The console's names of the game controller, one table: every field the console has always read as
// "GameManager.<field>" still answers, and every control the scene names still does what its name says, now
// that the controller is split into parts.
#include "flow/game_harness.h"
#include "game/flow/legacy_fields.h"

namespace zestrun::flow_test {
namespace {

using LegacyNamesTest = GameHarness;

TEST_F(LegacyNamesTest, EveryFieldOfTheOldControllerAnswersWhileTheSceneRuns) {
    PresetReturningPlayer(4);
    Launch();
    const std::vector<LegacyField> fields = LegacyFields();
    ASSERT_FALSE(fields.empty());
    for (const LegacyField& field : fields) {
        SCOPED_TRACE(field.name);
        const Json answer = Run("get " + field.name);
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_TRUE(answer.contains("value")) << answer.dump();
    }
    EXPECT_EQ(Get<int>("GameManager.CurrentLevelNumber"), 4);
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_EQ(Get<std::string>("GameManager.storeURL").rfind("https://", 0), 0u);
}

// Each control, tapped through the console from where a player finds it, one after the other in one scene, and
// the answer that shows its operation ran: the expected answer, or (null) an answer other than before the tap.
TEST_F(LegacyNamesTest, EveryControlNameReachesItsOperation) {
    PresetReturningPlayer(2);
    Launch();
    CloseInterstitial();
    const struct {
        const char* control;
        std::string check;
        Json expected;
    } cases[] = {
        {"OpenShopPanel", "active ShopPanel", true},
        {"CloseShopPanel", "active ShopPanel", false},
        {"OpenSettingsPanel", "alpha SettingsPanel", 1.0},
        {"ToggleViberations", "get VibrationManager.isVibrationOn", nullptr},
        {"ChangeMusic", "get SoundManager.BGMusicIndex", nullptr},
        {"CloseSettingsPanel", "alpha SettingsPanel", 0.0},
        {"OnShare", "shared", nullptr},
        {"OpenTermsAndCondition", "opened", Json::array({"market://details?id=com.zestrun.game"})},
        {"Play", "get GameManager.isGameRunning", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const Json before = Value(c.check);
        Do(std::string("tap ") + c.control);
        Do("wait 1");
        const Json after = Value(c.check);
        if (c.expected.is_null())
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, c.expected);
    }
}

// The controls of a finished level and of a crash.
TEST_F(LegacyNamesTest, TheEndOfARunsControlsReachTheirOperations) {
    PresetReturningPlayer(3);
    Launch();
    PlayUntilRunning();
    FinishLevel();
    Do("wait 1.5");
    Do("tap MovetoNextLevel");
    EXPECT_GT(UntilReload(3), 0.0);
    EXPECT_EQ(Get<int>("GameManager.CurrentLevelNumber"), 4);

    PlayUntilRunning();
    Crash();
    Do("wait 3");  // the continue offer holds the replay back for two seconds
    Do("tap ReplayBtn");
    EXPECT_GT(UntilReload(3), 0.0);
    EXPECT_EQ(Get<int>("GameManager.CurrentLevelNumber"), 4) << "a replay stays on the level";
}

}  // namespace
}  // namespace zestrun::flow_test
