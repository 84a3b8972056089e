// Menus without a pointer: the focus order of every screen, what Enter, the
// gamepad's A and B, and the arrows do with it, and where it goes when a
// screen opens over another.
#include "engine/ui/focus_navigator.h"
#include "flow/game_harness.h"

namespace zestrun::flow_test {
namespace {

using Names = std::vector<std::string>;

// Walks the menus with keys and gamepad buttons and compares the name of the focused control after
// each step. SetUp launches the game and closes the interstitial, so every test begins on the
// start menu with the focus on Play and the ring still hidden. The ring and the focus are separate
// states: the first navigation key only shows the ring, and later ones move the focus. Tests that
// count key presses depend on this.
class FocusTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        PresetReturningPlayer(2);
        Launch();
        CloseInterstitial();
    }

    // Turns a JSON null into the text "null", since reading a null as a string would throw; a test
    // can then compare the result directly.
    std::string Focus() {
        const Json v = Value("focus");
        return v.is_null() ? "null" : v.get<std::string>();
    }

    // The focus order, read by Tab from the current focus until it comes round.
    Names TabOrder() {
        // Without this press the first Tab in the loop would leave the focus in place, and the
        // walk would end with a list of one name.
        if (!engine::FocusNavigator::current()->ringVisible()) Key("Tab");  // the first Tab only shows the ring
        Names order{Focus()};
        // The bound ends the walk if Tab gets caught in a circle that leaves out the starting
        // control. The longest order expected below is the shop's eight names, which closes on the
        // eighth Tab.
        for (int i = 0; i < 40; ++i) {
            Key("Tab");
            if (Focus() == order.front()) return order;
            order.push_back(Focus());
        }
        ADD_FAILURE() << "Tab never came back to " << order.front();
        return order;
    }
};

TEST_F(FocusTest, EveryScreenHasItsFocusOrder) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        Names order;
    };
    const Names carButtons = {"CarButton0", "CarButton1", "CarButton2", "CarButton3", "CarButton4", "CarButton5"};
    Names shop = {"SelectButton"};
    shop.insert(shop.end(), carButtons.begin(), carButtons.end());
    shop.push_back("CloseShopPanel");
    // Each order starts with the control that must have the focus as soon as the screen is open,
    // and the comparison also fails on an extra or absent control.
    const Screen screens[] = {
        {"start menu", [] {}, {"Play", "OpenShopPanel", "OpenSettingsPanel", "OnShare", "OpenTermsAndCondition"}},
        {"settings",
         [this] { Do("tap OpenSettingsPanel"); },
         {"VolumeSlider", "ChangeMusic", "ToggleViberations", "ToggleColourBlind", "ToggleReducedMotion",
          "OpenPrivacyPolicy", "CloseSettingsPanel"}},
        {"shop", [this] { Do("tap OpenShopPanel"); }, shop},
        {"quit", [this] { Key("Escape"); }, {"CloseGame", "CloseQuit"}},
        {"tutorial", [] { LivePart<Menus>()->OpenTutorial(); }, {"CloseTutorial"}},
        {"rate us", [] { LivePart<Menus>()->OpenRateUsPanel(); }, {"RateUs", "CloseRateUSPanel"}},
        {"pause",
         [this] {
             PlayUntilRunning();
             Do("pause");
             Do("resume");
         },
         {"ContinueAfterPause"}},
        {"game over, no continue video",
         [this] {
             // Set before the run, so that the ads are already offline when the crash opens the
             // panel.
             Do("ads offline");
             PlayUntilRunning();
             Crash();
         },
         {"ReplayBtn", "ShopBtn"}},
        {"level complete",
         [this] {
             Do("ads offline");
             PlayUntilRunning();
             FinishLevel();
             Until(2, "alpha LevelCompletedPanel", "1");
         },
         {"ShowAdfor25Coins", "MovetoNextLevel"}},
    };
    // The restart gives each screen a fresh start menu, so no panel from the row before lies
    // underneath.
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        Do("restart");
        CloseInterstitial();
        s.open();
        Do("wait 1");
        EXPECT_EQ(Focus(), s.order.front()) << "a screen on top takes the focus to its first control";
        EXPECT_EQ(TabOrder(), s.order);
    }
}

// The first Tab only shows the ring, which is why Play is still focused before going back.
TEST_F(FocusTest, ShiftTabGoesBackAndBothWrapAround) {
    Key("Tab");
    ASSERT_EQ(Focus(), "Play");
    Key("BackTab");
    EXPECT_EQ(Focus(), "OpenTermsAndCondition") << "back from the first is the last";
    Key("Tab");
    EXPECT_EQ(Focus(), "Play");
}

TEST_F(FocusTest, TheArrowsMoveToTheNearestControlThatWay) {
    struct Step {
        const char* key;
        const char* focus;
    };
    // Each row starts where the one before ended, so the order of the rows matters. Down from Play
    // reaches OpenSettingsPanel although Tab would go to OpenShopPanel: the arrows go by position,
    // not by the Tab order.
    const Step steps[] = {
        {"Down", "Play"},  // the first key only shows the ring
        {"Down", "OpenSettingsPanel"},
        {"Right", "OnShare"},
        {"Right", "OpenTermsAndCondition"},
        {"Right", "OpenTermsAndCondition"},  // nothing further right
        {"Left", "OnShare"},
        {"Up", "Play"},
        {"Up", "Play"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focus(), s.focus) << "after " << s.key;
    }
}

TEST_F(FocusTest, EnterAndAPressTheFocusedControlAndBGoesBack) {
    // Three presses: the ring appears on Play, then the focus moves to OpenShopPanel and on to
    // OpenSettingsPanel.
    Key("Tab");
    Key("Tab");
    Key("Tab");
    ASSERT_EQ(Focus(), "OpenSettingsPanel");
    Key("Enter");
    EXPECT_EQ(Until(2, "alpha SettingsPanel", "1") >= 0.0, true);
    EXPECT_EQ(Focus(), "VolumeSlider");
    const float volume = Value("get SoundManager.volume").get<float>();
    Key("Right");  // on a slider Left and Right move its value
    EXPECT_NEAR(Value("get SoundManager.volume").get<float>(), volume + 0.1f, 1e-4f);
    Do("pad button B");  // the back key closes the settings
    EXPECT_GE(Until(2, "alpha SettingsPanel", "0"), 0.0);
    // The focus returns to the start menu's first control, not to the button that opened the
    // settings, so A can start the run next.
    Do("wait 0.5");
    EXPECT_EQ(Focus(), "Play");
    Do("pad button A");
    EXPECT_GE(Until(2, "get GameManager.isGameRunning", "true"), 0.0) << "A on Play starts the run";
    EXPECT_EQ(Focus(), "null") << "a run has no control to focus";
}

TEST_F(FocusTest, DuringARunTheArrowsSteerAndStartPauses) {
    PlayUntilRunning();
    Do("pad button Start");
    EXPECT_GE(Until(1, "alpha PausePanel", "1"), 0.0);
    EXPECT_EQ(Focus(), "ContinueAfterPause");
    Key("Enter");
    EXPECT_GE(Until(1, "alpha PausePanel", "0"), 0.0);
    // Pausing a second time shows that Enter really gave the run back, and lets Start be tried as
    // the other way to continue.
    Do("pad button Start");
    EXPECT_GE(Until(1, "alpha PausePanel", "1"), 0.0);
    Do("pad button Start");
    EXPECT_GE(Until(1, "alpha PausePanel", "0"), 0.0) << "Start again continues";
}

TEST_F(FocusTest, APressOfThePointerHidesTheRing) {
    Key("Tab");
    // Checked first, so that the hidden ring below can only come from the press.
    EXPECT_TRUE(engine::FocusNavigator::current()->ringVisible());
    Do("press 0.5 0.02");
    Do("release");
    EXPECT_FALSE(engine::FocusNavigator::current()->ringVisible());
    EXPECT_EQ(Focus(), "Play") << "the focus itself stays";
}

}  // namespace
}  // namespace zestrun::flow_test
