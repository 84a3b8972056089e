// The screens around play: what a tap can reach, the start menu and the
// settings, the shop screen over the game-over popup, toasts, the progress
// bar, sharing and the links.
#include <fstream>

#include "engine/system/os_services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "flow/game_harness.h"
#include "game/ui/slider_script.h"
#include "game/ui/toast_script.h"

namespace zestrun::flow_test {
namespace {

// Tests here launch the game, drive it with console commands such as tap and wait, then read back
// panels, log lines and events. TakeLog and Events empty what they return, so a call just before
// an action leaves the next reading to that action alone.
class ScreensTest : public GameHarness {};

TEST_F(ScreensTest, TapRefusesWhatAFingerCouldNotPress) {
    PresetReturningPlayer(2);
    Launch();
    // One row per kind of refusal. Messages are compared whole, so rewording one in the game
    // breaks its row.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"NoSuchControl", "no object named 'NoSuchControl'"},
        {"LevelText", "'LevelText' is not a control"},
        {"CloseShopPanel", "'CloseShopPanel' is inactive"},
        {"CloseQuit", "'CloseQuit' is not visible: its panel has faded out"},
        {"ProgressBar", "'ProgressBar' is not interactable"},
    };
    TakeLog();
    for (const auto& c : cases) EXPECT_EQ(Error(std::string("tap ") + c.name), c.error);
    // Time for a late click or an opening panel to show up before the checks below.
    Do("wait 0.5");
    EXPECT_EQ(CountLines(TakeLog(), kClick), 0) << "a refused tap presses nothing";
    EXPECT_EQ(Alpha("QuitPanel"), 0.0f);
    EXPECT_FALSE(Active("ShopPanel"));
}

TEST_F(ScreensTest, TapRefusesAControlCoveredByAPopup) {
    Launch();  // a new player: the tutorial opens by itself over the start menu
    Until(3, "alpha TutorialPanel", "1");
    // Drops the start-up events, so the empty list below speaks for the refused tap.
    Events();
    const std::string error = Error("tap Play");
    // rfind from position 0 is a prefix test: the name of the covering object is left open.
    EXPECT_EQ(error.rfind("'Play' is covered at its centre by '", 0), 0u) << error;
    // A run starts 0.6 s after Play is pressed, so a press that slipped through would show within
    // this second.
    Do("wait 1");
    EXPECT_FALSE(Get<bool>("GameManager.isGameRunning"));
    EXPECT_EQ(Events(), Json::array());
    Do("tap CloseTutorial");
    Until(1, "alpha TutorialPanel", "0");
    // The same tap now works, which shows that the tutorial's cover was the reason for the
    // refusal.
    Do("tap Play");
    EXPECT_EQ(Events(), Json::array({"Play Button Clicked"}));
}

// However soon the settings close, the start menu comes back whole and stays.
TEST_F(ScreensTest, TheStartMenuComesBackWhenTheSettingsClose) {
    PresetReturningPlayer(2);
    Launch();
    const auto& menu = *Object("Startpanel")->GetComponent<engine::RectTransform>();
    // All rounds share one launched game, so a panel left shifted or half faded by one round would
    // show in the next.
    for (const double closeAfter : {0.1, 0.3, 0.45, 1.0}) {
        SCOPED_TRACE("closed " + std::to_string(closeAfter) + " s after opening");
        Do("tap OpenSettingsPanel");
        Do("wait " + std::to_string(closeAfter));
        TakeLog();
        Do("tap CloseSettingsPanel");
        EXPECT_EQ(CountLines(TakeLog(), kClick), 1);
        EXPECT_TRUE(Active("Startpanel")) << "at once";
        EXPECT_EQ(Alpha("Startpanel"), 1.0f);
        // A switch-off still pending from the opening would strike after the checks above, so they
        // are repeated a second later.
        Do("wait 1");
        EXPECT_TRUE(Active("Startpanel")) << "and it stays";
        EXPECT_EQ(Alpha("Startpanel"), 1.0f);
        // The panel's offset must be exactly zero: a way out cut short could leave it visible but
        // out of place.
        EXPECT_EQ(menu.anchoredPosition.x, 0.0f);
        EXPECT_EQ(menu.anchoredPosition.y, 0.0f);
        EXPECT_EQ(Alpha("SettingsPanel"), 0.0f);
    }
    PlayUntilRunning();
}

TEST_F(ScreensTest, TheShopScreenOpensOverTheGameOverPopup) {
    PresetReturningPlayer(2);
    Launch();
    PlayUntilRunning();
    Crash();
    Until(1, "alpha GameOverPanel", "1");
    Do("tap ShopBtn");
    EXPECT_TRUE(Active("ShopPanel"));
    // The popup is still active and opaque underneath, so the refusal has to come from the cover
    // test and not from its own state.
    EXPECT_NE(Error("tap ReplayBtn").find("covered"), std::string::npos) << "the shop covers the popup";
    Do("tap CloseShopPanel");
    EXPECT_FALSE(Active("ShopPanel"));
    EXPECT_EQ(Alpha("GameOverPanel"), 1.0f);
    Do("tap ReplayBtn");
    // UntilReload returns the seconds that passed until the scene reloaded; 2 is the limit of the
    // wait.
    EXPECT_NEAR(UntilReload(2), 0.5, kSlack);
}

// A toast hides 3 s after it is shown, and a newer message does not cancel that timer. Here the
// second comes 2 s after the first, so the first hide strikes 1 s into it, and its own hide plays
// again at 3 s.
TEST_F(ScreensTest, ASecondToastIsHiddenByTheFirstOnesHide) {
    PresetReturningPlayer(2);
    Launch();
    ToastScript& toast = *LivePart<Menus>()->toast;
    const engine::Animator& animator = *toast.GetComponent<engine::Animator>();
    toast.showToastAnim("first");
    Do("wait 0.5");
    EXPECT_EQ(Alpha("Toast"), 1.0f);
    EXPECT_EQ(Text("Toast"), "first");
    Do("wait 1.5");

    toast.showToastAnim("second");
    const double second = Now();
    // Stops just short of the first message's hide, the last moment at which the second must still
    // be showing.
    Do("wait " + std::to_string(1.0 - kSlack));
    EXPECT_EQ(Text("Toast"), "second") << "a new message replaces the text at once";
    EXPECT_EQ(Alpha("Toast"), 1.0f);
    EXPECT_EQ(animator.currentState(), "ShowToast");

    WaitFor(
        1, [&] { return animator.currentState() == "HideToast"; }, "the first toast's hide");
    EXPECT_NEAR(Now() - second, 1.0, kSlack) << "the first message's hide, 3 s after it showed";
    Until(1, "alpha Toast", "0");
    EXPECT_EQ(Text("Toast"), "second");

    // Waits up to 2.9 s after the second message, however long the steps before took. The first
    // hide has finished playing by then, so the next animation seen is the second hide.
    Do("wait " + std::to_string(second + 2.9 - Now()));
    EXPECT_FALSE(animator.isPlaying());
    WaitFor(
        1, [&] { return animator.isPlaying(); }, "the second toast's own hide");
    EXPECT_NEAR(Now() - second, 3.0, kSlack);
    EXPECT_EQ(animator.currentState(), "HideToast");
}

TEST_F(ScreensTest, TheProgressBarOnlyMovesForward) {
    PresetReturningPlayer(2);
    Launch();
    const engine::Slider& bar = *Object("ProgressBar")->GetComponent<engine::Slider>();
    engine::Transform& car = Object("Player")->transform();
    EXPECT_EQ(bar.value(), 0.0f) << "the bar starts empty under the car";
    const auto* progress = Object("ProgressBar")->GetComponent<SliderScript>();
    ASSERT_TRUE(progress && progress->StartLine && progress->FinishLine);
    const float start = progress->StartLine->transform().position().z;
    const float length = progress->FinishLine->transform().position().z - start;
    // The shares below are multiplied by this length; at zero or less, forward and backward would
    // lose their meaning.
    ASSERT_GT(length, 0.0f);
    // Where the car is put, as a share of the road, and what the bar shows then.
    const struct {
        float at;
        float value;
    } moves[] = {
        {0.25f, 0.25f}, {0.1f, 0.25f}, {0.5f, 0.5f}, {-0.15f, 0.5f}, {0.75f, 0.75f}, {2.5f, 1.0f}, {0.6f, 1.0f},
    };
    // The rows build on each other: after 0.25 a car put back to 0.1 leaves the bar at 0.25, and
    // 2.5 is capped at 1.0, which then holds when the car returns to 0.6.
    for (const auto& m : moves) {
        car.setPosition({0.0f, 0.0f, start + m.at * length});
        Do("frames 1");
        EXPECT_NEAR(bar.value(), m.value, 1e-5f) << "car at " << m.at << " of the road";
    }
}

TEST_F(ScreensTest, SharingSendsTheTextWithTheStoreAddress) {
    PresetReturningPlayer(2);
    Launch();
    Events();
    TakeLog();
    Do("tap OnShare");
    const std::string store = "https://play.google.com/store/apps/details?id=com.zestrun.game";
    EXPECT_EQ(Get<std::string>("GameManager.storeURL"), store);
    EXPECT_EQ(Value("shared"), "Download Zestrun ,  It's Awesome.\nPlay With Colors, " + store);
    // "shared" gives just the text, so the other fields are read from the recorded request.
    const engine::ShareRequest* share = engine::OsServices::lastShare();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->subject, "");
    EXPECT_EQ(share->mimeType, "text/plain");
    EXPECT_EQ(share->chooserTitle, "Select sharing app");
    EXPECT_EQ(Events(), Json::array({"Game Shared"}));
    EXPECT_EQ(CountLines(TakeLog(), kClick), 0);
}

class LinkTest : public ScreensTest {
protected:
    // Opens the settings and presses the privacy-policy control; the links opened.
    Json PressPrivacyPolicy() {
        Do("tap OpenSettingsPanel");
        Until(1, "alpha SettingsPanel", "1");
        // Drops the click made by opening the settings, so a caller that takes the log next counts
        // the privacy control's click alone.
        TakeLog();
        Do("tap OpenPrivacyPolicy");
        return Value("opened");
    }
};

TEST_F(LinkTest, TheStoreAndPrivacyLinksOpen) {
    PresetReturningPlayer(2);
    Launch();
    TakeLog();
    Do("tap OpenTermsAndCondition");
    EXPECT_EQ(Value("opened"), Json::array({"market://details?id=com.zestrun.game"}));
    EXPECT_EQ(CountLines(TakeLog(), kClick), 0);
    // The store link is missing from this list because reading "opened" above emptied it.
    EXPECT_EQ(PressPrivacyPolicy(), Json::array({"https://zestrun.example.com/privacy_policy.php"}));
    EXPECT_EQ(CountLines(TakeLog(), kClick), 1);
}

TEST_F(LinkTest, APrivacyAddressWithAnotherSchemeIsRefused) {
    Json settings;
    // Copies the shipped settings and changes one key, so nothing else in them can cause the
    // refusal. The path has to be set before Launch.
    std::ifstream(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "settings.json") >> settings;
    settings["privacyPolicyUrl"] = "javascript:alert(1)";
    options_.settings = data_.path() / "settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(options_.settings) << settings.dump(2);
    PresetReturningPlayer(2);
    Launch();
    EXPECT_EQ(PressPrivacyPolicy(), Json::array()) << "nothing opens";
    const auto log = TakeLog();
    EXPECT_EQ(CountLines(log, "OS: WARNING: refused to open a link with scheme 'javascript'"), 1);
    EXPECT_EQ(CountLines(log, "alert"), 0) << "the rest of the address stays out of the log";
}

}  // namespace
}  // namespace zestrun::flow_test
