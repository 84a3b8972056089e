#include "game/scene/screens.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/vibration_manager.h"
#include "game/flow/accessibility_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/popup.h"
#include "game/flow/slider_script.h"
#include "game/flow/toast_script.h"
#include "game/player/player_control.h"
#include "game/scene/ui_kit.h"

namespace zestrun {
namespace {

using engine::AnimProperty;
using engine::Vector2;
using Call = void (GameManager::*)();

constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

// A control bound to one operation of the game controller.
std::function<void()> Bind(engine::Handle<GameManager> gm, Call call) {
    return [gm, call] {
        if (gm) (gm.get()->*call)();
    };
}

std::shared_ptr<engine::AnimatorController> Controller(std::vector<engine::AnimClip> states,
                                                       std::vector<engine::AnimTrigger> triggers = {},
                                                       std::string defaultState = {}) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = std::move(states);
    c->triggers = std::move(triggers);
    c->defaultState = std::move(defaultState);
    return c;
}

void Animate(engine::GameObject* o, std::shared_ptr<engine::AnimatorController> controller) {
    o->AddComponent<engine::Animator>()->controller = std::move(controller);
}

engine::GameObject* Card(UiKit& ui, engine::GameObject* popup, const std::string& title, Vector2 size) {
    engine::GameObject* card = ui.Panel(popup, "Card", kCenter, {0, 0}, size, UiStyle::kCard, 56.0f)->gameObject();
    ui.Label(card, "Title", title, kTop, {0, -110}, {size.x - 80, 120}, 76, UiStyle::kInk, true);
    return card;
}

// A two-state toggle like the vibration's: a knob as its first child, "On" and "Off" moving it.
engine::Button* Toggle(UiKit& ui, engine::GameObject* card, const std::string& name, const std::string& label, float y,
                       std::function<void()> flip) {
    ui.Label(card, name + "Label", label, kTop, {-140, y}, {440, 70}, 42);
    engine::Button* toggle = ui.Button(card, name, "", kTop, {200, y}, {200, 90}, UiStyle::kGood, std::move(flip));
    engine::GameObject* knob =
        ui.Panel(toggle->gameObject(), "Knob", kCenter, {0, 0}, {84, 84}, UiStyle::kPaper, 42)->gameObject();
    knob->transform().SetAsFirstSibling();
    Animate(toggle->gameObject(),
            Controller({engine::Move("On", "Knob", AnimProperty::AnchoredPosition, {35, 0}, {-35, 0}, 0.2f),
                        engine::Move("Off", "Knob", AnimProperty::AnchoredPosition, {-35, 0}, {35, 0}, 0.2f)},
                       {{"On", "On"}, {"Off", "Off"}}));
    return toggle;
}

// The colour-blind and reduced-motion toggles below the vibration's, wired to the scene's manager.
void AccessibilityToggles(UiKit& ui, engine::GameObject* card) {
    auto* manager = card->engine().FindObjectOfType<AccessibilityManager>();
    const engine::Handle<AccessibilityManager> h = manager;
    auto call = [h](void (AccessibilityManager::*op)()) {
        return [h, op] {
            if (h) (h.get()->*op)();
        };
    };
    engine::Button* colourBlind =
        Toggle(ui, card, "ToggleColourBlind", "COLOUR-BLIND", -635, call(&AccessibilityManager::ToggleColourBlind));
    engine::Button* reducedMotion = Toggle(ui, card, "ToggleReducedMotion", "REDUCED MOTION", -740,
                                           call(&AccessibilityManager::ToggleReducedMotion));
    if (!manager) return;
    manager->ColourBlindToggle = colourBlind;
    manager->ReducedMotionToggle = reducedMotion;
}

void StartMenu(UiKit& ui, engine::GameObject* canvas, GameManager& gm, engine::Handle<GameManager> h) {
    engine::GameObject* start = ui.Layer(canvas, "Startpanel");
    // "Open" is the resting pose: the menu comes back in it when the settings
    // close, whether it was switched off after "Close" or still animating out.
    Animate(start,
            Controller({engine::Merge("Close",
                                      {engine::Fade("", 1, 0, 0.4f),
                                       engine::Move("", "", AnimProperty::AnchoredPosition, {0, 0}, {0, -240}, 0.4f)}),
                        engine::Merge("Open", {engine::Hold("", "", AnimProperty::GroupAlpha, {1, 0, 0}),
                                               engine::Hold("", "", AnimProperty::AnchoredPosition, {0, 0, 0})})},
                       {{"Close", "Close"}, {"Open", "Open"}}));
    start->AddComponent<engine::CanvasGroup>();
    gm.Startpanel = start;
    ui.Label(start, "Title", "ZESTRUN", kTop, {0, -330}, {1000, 200}, 170, UiStyle::kPaper, true);
    gm.LevelText = ui.Label(start, "LevelText", "Level 1", kTop, {0, -500}, {800, 100}, 72, UiStyle::kPaper, true);
    ui.Button(start, "Play", "PLAY", {0.5f, 0.3f}, {0, 0}, {600, 190}, UiStyle::kPrimary, Bind(h, &GameManager::Play))
        ->gameObject()
        ->AddComponent<engine::FocusFirst>();  // the keys and the gamepad start on Play
    const Vector2 row{0.5f, 0.13f};
    ui.Button(start, "OpenShopPanel", "SHOP", row, {-375, 0}, {230, 130}, UiStyle::kAccent,
              Bind(h, &GameManager::OpenShopPanel));
    ui.Button(start, "OpenSettingsPanel", "SETUP", row, {-125, 0}, {230, 130}, UiStyle::kAccent,
              Bind(h, &GameManager::OpenSettingsPanel));
    ui.Button(start, "OnShare", "SHARE", row, {125, 0}, {230, 130}, UiStyle::kAccent, Bind(h, &GameManager::OnShare));
    ui.Button(start, "OpenTermsAndCondition", "RATE", row, {375, 0}, {230, 130}, UiStyle::kAccent,
              Bind(h, &GameManager::OpenTermsAndCondition));

    engine::GameObject* hint = ui.Layer(canvas, "TapToPlayPanel");
    ui.Label(hint, "Hint", "DRAG TO STEER", {0.5f, 0.42f}, {0, 0}, {900, 90}, 58, UiStyle::kPaper, true);
    gm.TapToPlayPanel = hint;
}

void GameHud(UiKit& ui, engine::GameObject* canvas, GameManager& gm, engine::GameObject* player,
             engine::GameObject* startLine, engine::GameObject* finishLine) {
    // The top bar: slides away when play starts ("Close"), back at game over ("Open").
    engine::GameObject* panel = ui.Layer(canvas, "GamePanel");
    Animate(panel, Controller({engine::Move("Close", "", AnimProperty::AnchoredPosition, {0, 0}, {0, 320}, 0.35f),
                               engine::Move("Open", "", AnimProperty::AnchoredPosition, {0, 320}, {0, 0}, 0.35f)},
                              {{"Close", "Close"}, {"Open", "Open"}}));
    gm.GamePanel = panel;
    engine::GameObject* coins =
        ui.Panel(panel, "Coins", {1.0f, 1.0f}, {-200, -90}, {320, 100}, UiStyle::kDim, 50)->gameObject();
    gm.HomeCoinsText = ui.Label(coins, "HomeCoinsText", "<sprite name=coin>0", kCenter, {0, 0}, {300, 90}, 56,
                                UiStyle::kPaper, true);

    engine::Slider* bar = ui.Slider(canvas, "ProgressBar", kTop, {0, -230}, {720, 34});
    bar->interactable = false;
    auto* progress = bar->gameObject()->AddComponent<SliderScript>();
    progress->StartLine = startLine;
    progress->Player = player;
    progress->FinishLine = finishLine;

    engine::GameObject* bonus =
        ui.Panel(canvas, "BonusCoinCounter", kTop, {0, -330}, {360, 110}, UiStyle::kPrimary, 55)->gameObject();
    ui.Label(bonus, "Count", "<sprite name=coin>0", kCenter, {0, 0}, {340, 100}, 62, UiStyle::kInk, true);
    bonus->SetActive(false);
    gm.BonusCoinCounter = bonus;
}

void Popups(UiKit& ui, engine::GameObject* canvas, GameManager& gm, engine::Handle<GameManager> h,
            engine::Handle<PlayerControl> car) {
    // Settings: volume, next track, vibration, privacy policy.
    engine::GameObject* settings = ui.PopupPanel(canvas, "SettingsPanel");
    engine::GameObject* card = Card(ui, settings, "SETTINGS", {900, 1080});
    ui.Label(card, "MusicLabel", "VOLUME", kTop, {0, -215}, {700, 70}, 50);
    gm.VolumeSlider = ui.Slider(card, "VolumeSlider", kTop, {0, -290}, {700, 60});
    gm.VolumeSlider->onValueChanged.AddListener([h](float) {
        if (h) h->SetVolume();
    });
    ui.Button(card, "ChangeMusic", "NEXT TRACK", kTop, {0, -405}, {560, 110}, UiStyle::kAccent,
              Bind(h, &GameManager::ChangeMusic));
    ui.Label(card, "VibrationLabel", "VIBRATION", kTop, {-120, -530}, {400, 70}, 50);
    engine::Button* toggle = ui.Button(card, "ToggleViberations", "", kTop, {200, -530}, {200, 90},
                                       UiStyle::kGood, Bind(h, &GameManager::ToggleViberations));
    engine::GameObject* knob = ui.Panel(toggle->gameObject(), "Knob", kCenter, {0, 0}, {84, 84}, UiStyle::kPaper, 42)
                                   ->gameObject();
    knob->transform().SetAsFirstSibling();  // the knob is the toggle's first child
    Animate(toggle->gameObject(),
            Controller({engine::Move("On", "Knob", AnimProperty::AnchoredPosition, {35, 0}, {-35, 0}, 0.2f),
                        engine::Move("Off", "Knob", AnimProperty::AnchoredPosition, {-35, 0}, {35, 0}, 0.2f)},
                       {{"On", "On"}, {"Off", "Off"}}));
    // The scene's vibration manager places the knob at its start and plays the toggle's animation.
    if (auto* vibration = toggle->gameObject()->engine().FindObjectOfType<VibrationManager>())
        vibration->VibrationToggle = toggle;
    AccessibilityToggles(ui, card);
    ui.Button(card, "OpenPrivacyPolicy", "PRIVACY POLICY", kTop, {0, -860}, {560, 100}, UiStyle::kInk,
              Bind(h, &GameManager::OpenPrivacyPolicy));
    ui.Button(card, "CloseSettingsPanel", "CLOSE", {0.5f, 0.0f}, {0, 85}, {400, 110}, UiStyle::kDanger,
              Bind(h, &GameManager::CloseSettingsPanel));
    gm.SettingsPanel = settings;

    engine::GameObject* rate = ui.PopupPanel(canvas, "RateusPanel");
    card = Card(ui, rate, "ENJOYING IT?", {900, 760});
    ui.Label(card, "Text", "Rate Zestrun in the store!", kCenter, {0, 60}, {800, 90}, 52);
    ui.Button(card, "RateUs", "RATE NOW", {0.5f, 0.0f}, {0, 270}, {520, 140}, UiStyle::kPrimary,
              Bind(h, &GameManager::RateUs));
    ui.Button(card, "CloseRateUSPanel", "LATER", {0.5f, 0.0f}, {0, 100}, {400, 110}, UiStyle::kInk,
              Bind(h, &GameManager::CloseRateUSPanel));
    gm.RateusPanel = rate;

    engine::GameObject* tutorial = ui.PopupPanel(canvas, "TutorialPanel");
    card = Card(ui, tutorial, "HOW TO PLAY", {900, 900});
    ui.Label(card, "Line1", "Drag your finger to steer.", kCenter, {0, 150}, {820, 80}, 50);
    ui.Label(card, "Line2", "Bump the blocks of your colour.", kCenter, {0, 50}, {820, 80}, 50);
    ui.Label(card, "Line3", "Avoid all the others!", kCenter, {0, -50}, {820, 80}, 50);
    ui.Button(card, "CloseTutorial", "GOT IT", {0.5f, 0.0f}, {0, 120}, {460, 140}, UiStyle::kGood,
              Bind(h, &GameManager::CloseTutorial));
    gm.TutorialPanel = tutorial;

    engine::GameObject* quit = ui.PopupPanel(canvas, "QuitPanel");
    card = Card(ui, quit, "QUIT GAME?", {860, 600});
    ui.Button(card, "CloseGame", "YES", {0.5f, 0.0f}, {-200, 130}, {320, 140}, UiStyle::kDanger,
              Bind(h, &GameManager::CloseGame));
    ui.Button(card, "CloseQuit", "NO", {0.5f, 0.0f}, {200, 130}, {320, 140}, UiStyle::kGood,
              Bind(h, &GameManager::CloseQuit));
    gm.QuitPanel = quit;

    // Game over: its first child is the continue offer, the countdown inside it.
    engine::GameObject* over = ui.PopupPanel(canvas, "GameOverPanel");
    engine::Button* cont = ui.Button(over, "ContinueBtn", "CONTINUE", kCenter, {0, 470}, {640, 190}, UiStyle::kGood,
                                     [car] {
                                         if (car) car->OnContinue();
                                     });
    // The caption moves left to leave the countdown its own place at the right end, in a darker disc.
    if (auto* caption = cont->transform().Find("Caption")) {
        auto* r = caption->gameObject()->GetComponent<engine::RectTransform>();
        r->anchoredPosition = {-65, 0};
        r->sizeDelta = {470, 190};
        caption->gameObject()->GetComponent<engine::Text>()->fontSize = 70;
    }
    ui.Panel(cont->gameObject(), "CountDownDisc", {1.0f, 0.5f}, {-95, 0}, {136, 136}, engine::Color{0, 0, 0, 0.18f},
             68)
        ->raycastTarget = false;
    gm.CountDown = ui.Label(cont->gameObject(), "CountDown", "10", {1.0f, 0.5f}, {-95, 0}, {136, 136}, 76,
                            UiStyle::kPaper, true);
    gm.ContinueBtn = cont->gameObject();
    card = Card(ui, over, "GAME OVER", {860, 700});
    card->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -120};
    gm.ReplayBtn = ui.Button(card, "ReplayBtn", "REPLAY", {0.5f, 0.0f}, {0, 330}, {520, 150}, UiStyle::kPrimary,
                             Bind(h, &GameManager::Restart))
                       ->gameObject();
    gm.ShopBtn = ui.Button(card, "ShopBtn", "SHOP", {0.5f, 0.0f}, {0, 140}, {400, 120}, UiStyle::kAccent,
                           Bind(h, &GameManager::OpenShopPanel))
                     ->gameObject();
    gm.GameOverPanel = over;

    engine::GameObject* done = ui.PopupPanel(canvas, "LevelCompletedPanel");
    card = Card(ui, done, "", {900, 1000});
    gm.LevelCompleteTitle = card->transform().Find("Title")->gameObject()->GetComponent<engine::Text>();
    gm.CollectedLevelCoins = ui.Label(card, "CollectedLevelCoins", "<sprite name=coin> 25", kTop, {0, -280},
                                      {600, 120}, 90, UiStyle::kInk, true);
    gm.x2Button = ui.Button(card, "x2Button", "x2 COINS", kCenter, {0, -20}, {520, 140}, UiStyle::kPrimary,
                            Bind(h, &GameManager::On2XCoinsClicked))
                      ->gameObject();
    ui.Button(card, "ShowAdfor25Coins", "+25 COINS", kCenter, {0, -190}, {520, 120}, UiStyle::kAccent,
              Bind(h, &GameManager::ShowAdfor25Coins));
    ui.Button(card, "MovetoNextLevel", "NEXT", {0.5f, 0.0f}, {0, 110}, {460, 140}, UiStyle::kGood,
              Bind(h, &GameManager::MovetoNextLevel));
    gm.LevelCompletedPanel = done;

    engine::GameObject* pause = ui.PopupPanel(canvas, "PausePanel");
    card = Card(ui, pause, "PAUSED", {800, 520});
    ui.Button(card, "ContinueAfterPause", "RESUME", {0.5f, 0.0f}, {0, 130}, {460, 150}, UiStyle::kGood,
              Bind(h, &GameManager::ContinueAfterPause));
    gm.PausePanel = pause->GetComponent<Popup>();

    // Drawing order, bottom to top: the back key's list read from its end, so
    // the popup it closes is always the one on top. Popups do overlap: the
    // rate-us popup opens with the level-complete one, the tutorial may open
    // over the quit popup, a crash may open the game over under the quit popup.
    for (engine::GameObject* popup : {pause, over, done, quit, tutorial, rate, settings})
        popup->transform().SetAsLastSibling();
}

void Overlays(UiKit& ui, engine::GameObject* canvas, GameManager& gm, engine::Handle<GameManager> h) {
    // The shop screen: a plain switch over the start menu; the shop fills it.
    engine::GameObject* shop = ui.Layer(canvas, "ShopPanel");
    shop->AddComponent<engine::Image>()->color = UiStyle::kCard;
    ui.Label(shop, "Title", "SHOP", kTop, {0, -160}, {800, 140}, 110, UiStyle::kInk, true);
    ui.Button(shop, "CloseShopPanel", "BACK", {0.5f, 0.0f}, {0, 160}, {420, 140}, UiStyle::kDanger,
              Bind(h, &GameManager::CloseShopPanel));
    shop->SetActive(false);
    gm.ShopPanel = shop;

    // The reward banner: its first child's second child carries the text.
    engine::GameObject* banner = ui.Element(canvas, "AfterRewardedImage", {0.5f, 0.62f}, {0, 0}, {700, 200});
    banner->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    Animate(banner, Controller({engine::Keys("Play", "", AnimProperty::GroupAlpha,
                                             {{0.0f, {0, 0, 0}}, {0.2f, {1, 0, 0}}, {1.8f, {1, 0, 0}}, {2.2f, {0, 0, 0}}})},
                               {{"Play", "Play"}}));
    engine::GameObject* body = ui.Panel(banner, "Banner", kCenter, {0, 0}, {700, 200}, UiStyle::kPrimary, 60)
                                   ->gameObject();
    body->GetComponent<engine::Image>()->raycastTarget = false;
    ui.Label(body, "Caption", "REWARD", kTop, {0, -40}, {600, 60}, 44, UiStyle::kInk, true);
    ui.Label(body, "RewardText", "<sprite name=coin>25", kCenter, {0, -20}, {600, 110}, 90, UiStyle::kInk, true);
    gm.AfterRewardedImage = banner;

    // The toast: shows a message for 3 seconds, never in the way of a tap.
    engine::Image* toast = ui.Panel(canvas, "Toast", {0.5f, 0.2f}, {0, 0}, {920, 130}, UiStyle::kDim, 65);
    toast->raycastTarget = false;
    toast->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    Animate(toast->gameObject(), Controller({engine::Fade("ShowToast", 0, 1, 0.2f), engine::Fade("HideToast", 1, 0, 0.3f)}));
    auto* script = toast->gameObject()->AddComponent<ToastScript>();
    script->lblText = ui.Label(toast->gameObject(), "lblText", "", kCenter, {0, 0}, {880, 110}, 50, UiStyle::kPaper);
    gm.toast = script;
}

}  // namespace

void BuildScreens(engine::Engine& engine, const ScreenRefs& refs) {
    UiKit ui(engine);
    GameManager& gm = *refs.gameManager;
    const engine::Handle<GameManager> h(refs.gameManager);
    engine::GameObject* canvas = ui.Canvas("Canvas", 0);
    StartMenu(ui, canvas, gm, h);
    GameHud(ui, canvas, gm, refs.player, refs.startLine, refs.finishLine);
    Overlays(ui, canvas, gm, h);
    engine::GameObject* popups = ui.Canvas("PopupCanvas", 1);
    Popups(ui, popups, gm, h, refs.player ? refs.player->GetComponent<PlayerControl>() : nullptr);
    // The shop screen opens from the start menu and from the game-over popup:
    // it must cover the popups, and the back key closes it first.
    gm.ShopPanel->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
    // The banner and the toast stay above the popups and the shop.
    gm.AfterRewardedImage->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
    gm.toast->gameObject()->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
}

}  // namespace zestrun
