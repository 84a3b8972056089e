// The colour-blind and reduced-motion toggles: stored under their own keys
// outside the player record, kept across a restart, shown by their knobs,
// and doing what they say (stripes on the player's material; no shake).
#include "engine/system/accessibility.h"
#include "engine/system/prefs.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_harness.h"
#include "game/flow/accessibility_manager.h"

namespace zestrun::flow_test {
namespace {

// Drives the game through console commands and checks each toggle as a stored number, as an engine
// flag and by its effect in the scene. SetUp only presets the player and leaves Launch to each
// test, so that a test can first put its own values in the store with Preset. The two helpers read
// live objects and therefore need a launched game.
class AccessibilitySettingsTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        PresetReturningPlayer(2);
    }

    // Takes the toggle's first child as the knob, so the order of the children matters here.
    float KnobX(const std::string& toggle) {
        return Object(toggle)
            ->transform()
            .GetChild(0)
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    }
    bool Striped() { return LivePart<ThemePainter>()->PlayerMaterial->pattern == engine::MaterialPattern::Stripes; }
};

TEST_F(AccessibilitySettingsTest, BothStartOffAndKeepTheirValueAcrossARestart) {
    Launch();
    // Nothing is stored until the first tap. After switching off again the key holds 0 instead, as
    // the second loop checks.
    EXPECT_TRUE(Stored("ColourBlindMode").is_null());
    EXPECT_FALSE(engine::Accessibility::colourBlind());
    EXPECT_FALSE(engine::Accessibility::reducedMotion());
    EXPECT_FALSE(Striped());
    const std::string record = Stored("PlayerData").get<std::string>();
    // Measured on one toggle but used for both, so the two knobs must share the same off position.
    const float offKnob = KnobX("ToggleColourBlind");

    struct Toggle {
        const char* control;
        const char* key;
        bool (*engineFlag)();
    };
    const Toggle toggles[] = {{"ToggleColourBlind", "ColourBlindMode", engine::Accessibility::colourBlind},
                              {"ToggleReducedMotion", "ReducedMotion", engine::Accessibility::reducedMotion}};
    // The first toggle stays on while the second is set, so the colour-blind setting has come
    // through two restarts by the time the stripes are checked.
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.control);
        Do("tap OpenSettingsPanel");
        Until(2, "alpha SettingsPanel", "1");
        Do(std::string("tap ") + t.control);
        EXPECT_EQ(Stored(t.key), 1);
        EXPECT_TRUE(t.engineFlag());
        Do("restart");
        EXPECT_EQ(Stored(t.key), 1);
        EXPECT_TRUE(t.engineFlag()) << "read back at the next start";
        EXPECT_FLOAT_EQ(KnobX(t.control), offKnob - 2 * AccessibilityManager::kKnobTravel) << "the knob shows on";
    }
    EXPECT_TRUE(Striped());
    EXPECT_EQ(Stored("PlayerData").get<std::string>(), record) << "the player record's text is untouched";

    // No restart here: the flags must change in the running game, and the panel is closed so that
    // the next pass can open it again.
    for (const Toggle& t : toggles) {
        Do("tap OpenSettingsPanel");
        Until(2, "alpha SettingsPanel", "1");
        Do(std::string("tap ") + t.control);
        EXPECT_EQ(Stored(t.key), 0) << t.control;
        EXPECT_FALSE(t.engineFlag()) << t.control;
        Do("tap CloseSettingsPanel");
        Do("wait 1");
    }
    EXPECT_FALSE(Striped()) << "switched off, the stripes go at once";
}

TEST_F(AccessibilitySettingsTest, ColourBlindStripesTheCarAndItsBlocksButNotTheCrashObstacles) {
    Preset({{"ColourBlindMode", 1}});
    Launch();
    EXPECT_TRUE(Striped());
    EXPECT_EQ(LivePart<ThemePainter>()->ObstacleMaterial->pattern, engine::MaterialPattern::Plain);
    EXPECT_EQ(LivePart<ThemePainter>()->PlayerMaterial->CopyForInstance()->pattern, engine::MaterialPattern::Stripes)
        << "a block's own copy, made when it is bumped, keeps the stripes";
    // The flag is read without a game object, so it could outlast the game if stopping did not
    // clear it.
    app_->Stop();
    EXPECT_FALSE(engine::Accessibility::colourBlind()) << "the game that set it has gone";
}

TEST_F(AccessibilitySettingsTest, ReducedMotionLeavesTheCameraStillAtACrash) {
    // The first pass launches the game and the second restarts it, because the stored value is
    // written while the game is already up and is read at a start.
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced);
        if (reduced == 0) {
            Launch();
        } else {
            engine::Prefs::SetInt("ReducedMotion", 1);  // as the toggle stores it
            Do("restart");
        }
        CloseInterstitial();
        PlayUntilRunning();
        Crash();
        Do("frames 2");
        EXPECT_EQ(Get<bool>("ObjectShake.isShakeing"), reduced == 0);
    }
}

TEST_F(AccessibilitySettingsTest, AStoredValueOtherThanOneReadsAsOff) {
    // 7 would pass a test for above zero, and both values a test for non-zero; only an exact 1 may
    // count as on.
    Preset({{"ColourBlindMode", 7}, {"ReducedMotion", -1}});
    Launch();
    EXPECT_FALSE(engine::Accessibility::colourBlind());
    EXPECT_FALSE(engine::Accessibility::reducedMotion());
}

}  // namespace
}  // namespace zestrun::flow_test
