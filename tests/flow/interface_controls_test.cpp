// What the interface shows beside the rules: the run's HUD, the vibration
// switch's reading, the level-complete card closing the doubling offer's
// gap, a link that nothing can open, and the car pictures of a new theme.
#include "engine/desktop/desktop_os.h"
#include "engine/render/picture.h"
#include "engine/render/thumbnails.h"
#include "engine/system/os_services.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_harness.h"
#include "game/shop/shop_manager.h"
#include "game/ui/toast_script.h"
#include "game/ui/ui_kit.h"

namespace zestrun::flow_test {
namespace {

class InterfaceControlsTest : public GameHarness {
protected:
    engine::Rect RectOf(const std::string& name) { return engine::WorldRectOf(*Object(name)); }
};

TEST_F(InterfaceControlsTest, TheRunShowsItsLevelsAtTheBarsEndsAndTheCoinsAsTheyArrive) {
    PresetReturningPlayer(7);
    Launch();
    CloseInterstitial();
    EXPECT_EQ(Text("LevelNow"), "7");
    EXPECT_EQ(Text("LevelNext"), "8");
    const engine::Rect bar = RectOf("ProgressBar");
    EXPECT_NEAR(RectOf("LevelNowDisc").center().x, bar.x, 0.5f) << "at the bar's start";
    EXPECT_NEAR(RectOf("LevelNextDisc").center().x, bar.x + bar.width, 0.5f) << "at its end";
    EXPECT_EQ(Alpha("HudCoins"), 0.0f) << "the menu's own counter shows the coins";

    PlayUntilRunning();
    Do("wait 0.5");
    EXPECT_EQ(Alpha("HudCoins"), 1.0f);
    EXPECT_EQ(Text("HudCoinsText"), "<sprite name=coin>100");
    ASSERT_TRUE(LivePart<CoinsManager>());
    LivePart<CoinsManager>()->AddCoin(3);
    Do("frames 1");
    EXPECT_EQ(Text("HudCoinsText"), "<sprite name=coin>103");
    Crash();
    Do("wait 0.5");
    EXPECT_EQ(Alpha("HudCoins"), 0.0f) << "the game panel's counter is back";
}

// The switch reads as phones do: on is the knob at the right on a green face, off at the left on grey.
TEST_F(InterfaceControlsTest, TheVibrationSwitchReadsOnAtTheRightAndChangesColour) {
    PresetReturningPlayer(2);
    Launch();
    CloseInterstitial();
    Do("tap OpenSettingsPanel");
    Do("wait 1");
    const struct {
        bool on;
        engine::Color face;
    } states[] = {{true, UiStyle::kGood}, {false, UiStyle::kOff}, {true, UiStyle::kGood}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.on ? "on" : "off");
        EXPECT_EQ(Value("record")["isVibrationOn"].get<bool>(), s.on);
        const engine::Rect toggle = RectOf("ToggleViberations"), knob = RectOf("Knob");
        EXPECT_EQ(knob.center().x > toggle.center().x, s.on);
        const engine::Color face = Object("ToggleViberations")->GetComponent<engine::Image>()->color;
        EXPECT_NEAR(face.g, s.face.g, 0.01f);
        EXPECT_NEAR(face.r, s.face.r, 0.01f);
        Do("tap ToggleViberations");
        Do("wait 0.5");
    }
}

TEST_F(InterfaceControlsTest, WithoutTheDoublingOfferTheNextOfferTakesItsPlace) {
    PresetReturningPlayer(3);
    Launch();
    CloseInterstitial();
    const float doubling = RectOf("x2Button").center().y;
    const float more = RectOf("ShowAdfor25Coins").center().y;
    const float spacing =
        RectOf("ShowAdfor25Coins").y - (RectOf("MovetoNextLevel").y + RectOf("MovetoNextLevel").height);
    Do("ads offline");
    PlayUntilRunning();
    VideosLoaded(/*doubling=*/false, /*continuing=*/false);
    FinishLevel();
    EXPECT_GT(Until(2, "alpha LevelCompletedPanel", "1"), 0.0);
    Do("wait 0.2");  // the card has settled after popping in
    ASSERT_FALSE(Active("x2Button"));
    EXPECT_EQ(Text("LevelCompleteTitle"), "LEVEL 3 COMPLETED") << "the console finds the title by its field's name";
    EXPECT_NEAR(RectOf("ShowAdfor25Coins").center().y, doubling, 1.0f) << "no hole where the doubling offer was";
    EXPECT_NE(doubling, more);
    const engine::Rect card = engine::WorldRectOf(*Object("LevelCompleteTitle")->transform().parent()->gameObject());
    const engine::Rect offer = RectOf("ShowAdfor25Coins"), next = RectOf("MovetoNextLevel");
    EXPECT_NEAR(offer.y - (next.y + next.height), spacing, 1.0f) << "nor one between the offer and NEXT";
    EXPECT_GE(next.y, card.y);
}

// While the continue offer holds the buttons back the game-over card keeps only its title and level, so it
// never stands half empty; when they come it grows to hold them.
TEST_F(InterfaceControlsTest, TheGameOverCardGrowsWhenItsButtonsCome) {
    PresetReturningPlayer(3);
    Launch();
    CloseInterstitial();
    PlayUntilRunning();
    VideosLoaded(/*doubling=*/false, /*continuing=*/true);
    Crash();
    Do("wait 1");
    ASSERT_TRUE(Active("ContinueBtn"));
    ASSERT_FALSE(Active("ReplayBtn"));
    const engine::Rect card = engine::WorldRectOf(*Object("GameOverLevel")->transform().parent()->gameObject());
    const engine::Rect level = RectOf("GameOverLevel");
    EXPECT_LT(card.y + 0.0f, level.y) << "the level line is the card's last";
    EXPECT_LT(level.y - card.y, 120.0f) << "no empty room below it";
    Do("wait 1.5");
    ASSERT_TRUE(Active("ReplayBtn"));
    const engine::Rect grown = engine::WorldRectOf(*Object("GameOverLevel")->transform().parent()->gameObject());
    EXPECT_NEAR(grown.y + grown.height, card.y + card.height, 0.5f) << "its top stays";
    for (const char* button : {"ReplayBtn", "ShopBtn"}) {
        const engine::Rect r = RectOf(button);
        EXPECT_GE(r.y, grown.y) << button;
        EXPECT_LT(r.y + r.height, level.y) << button << " below the level line";
    }
}

// A popup's card pops in, growing past its size and settling, while its backdrop covers the whole screen
// from the first frame.
TEST_F(InterfaceControlsTest, APopupsCardPopsInOverABackdropThatCoversTheScreen) {
    PresetReturningPlayer(3);
    Launch();
    CloseInterstitial();
    Do("ads offline");
    PlayUntilRunning();
    Crash();
    const engine::Rect screen = engine::WorldRectOf(*Object("PopupCanvas"));
    float largest = 0.0f;
    for (int frame = 0; frame < 24; ++frame) {
        Do("frames 1");
        const engine::Rect backdrop = RectOf("GameOverPanel");
        EXPECT_NEAR(backdrop.width, screen.width, 0.01f) << "frame " << frame;
        EXPECT_NEAR(backdrop.height, screen.height, 0.01f) << "frame " << frame;
        const engine::GameObject* card = Object("GameOverLevel")->transform().parent()->gameObject();
        largest = std::max(largest, card->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.02f) << "a slight overshoot";
    EXPECT_LT(largest, 1.1f);
    EXPECT_EQ(Object("GameOverLevel")->transform().parent()->gameObject()->transform().localScale().x, 1.0f);
    EXPECT_EQ(Alpha("GameOverPanel"), 1.0f);
}

// Where no browser can be started, RATE and the privacy policy say so instead of doing nothing.
TEST_F(InterfaceControlsTest, ALinkThatNothingCanOpenSaysSo) {
    PresetReturningPlayer(2);
    Launch();
    CloseInterstitial();
    engine::DesktopOs os;
    os.setOpener((data_.path() / "no-browser-here").string());
    engine::Engine::Current()->services().os->backend = &os;  // this run's links go to it
    for (const char* control : {"OpenTermsAndCondition", "OpenPrivacyPolicy"}) {
        SCOPED_TRACE(control);
        if (std::string(control) == "OpenPrivacyPolicy") Do("tap OpenSettingsPanel"), Do("wait 1");
        Do(std::string("tap ") + control);
        Do("wait 0.5");
        EXPECT_EQ(Text("lblText"), kLinkFailedToast);
        EXPECT_EQ(Alpha("Toast"), 1.0f);
        Do("wait 3");
    }
    engine::Engine::Current()->services().os->backend = nullptr;
    Do("tap CloseSettingsPanel");
    Do("wait 1");
    Do("tap OpenTermsAndCondition");
    Do("wait 0.5");
    EXPECT_EQ(Alpha("Toast"), 0.0f) << "an opened link shows no toast";
}

// The car pictures are asked for when the shop shows, not at the start; they wear the theme's colours, so a new
// theme asks for every one of them again, and a shop shown again with the same colours asks for none.
TEST_F(InterfaceControlsTest, TheCarPicturesAreAskedForWhenTheShopShows) {
    PresetReturningPlayer(2);
    Launch();
    EXPECT_EQ(engine::Thumbnails::waiting(), 0u) << "nothing is drawn for a shop nobody opened";
    // What the window does before its frame: draw each waiting picture and hand it back.
    const auto drawWaiting = [] {
        std::vector<std::string> drawn;
        engine::ThumbnailRequest taken;
        while (engine::Thumbnails::TakeNext(taken)) {
            drawn.push_back(taken.picture);
            const auto bytes = static_cast<std::size_t>(taken.size) * taken.size * 4;
            engine::Thumbnails::Store(taken, std::vector<std::uint8_t>(bytes, 0x80));
        }
        return drawn;
    };
    Do("tap OpenShopPanel");
    const std::vector<std::string> first = drawWaiting();
    ASSERT_EQ(first.size(), 6u) << "one picture per car";
    Do("tap CloseShopPanel");
    Do("tap OpenShopPanel");
    EXPECT_TRUE(drawWaiting().empty()) << "the pictures of these colours are there already";
    Do("tap CloseShopPanel");
    // A new theme paints the cars while the shop is closed, and asks for their pictures as a theme does.
    ThemePainter& gm = *LivePart<ThemePainter>();
    gm.PlayerMaterial->color = engine::Color{0.1f, 0.7f, 0.3f, 1.0f};
    gm.shopManager->RequestThumbnails();
    EXPECT_EQ(engine::Thumbnails::waiting(), 0u) << "a new theme waits for the shop to show";
    Do("tap OpenShopPanel");
    EXPECT_EQ(drawWaiting(), first) << "the pictures in the new colours";
}

}  // namespace
}  // namespace zestrun::flow_test
