#include "game/scene/screens.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/icons.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/flow/accessibility_manager.h"
#include "game/flow/ad_rewards.h"
#include "game/flow/close_gap.h"
#include "game/flow/game_run.h"
#include "game/flow/hud_script.h"
#include "game/flow/links.h"
#include "game/flow/menus.h"
#include "game/player/crash_beat.h"
#include "game/player/player_control.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "game/ui/coin_counter.h"
#include "game/ui/popup.h"
#include "game/ui/slider_script.h"
#include "game/ui/switch_look.h"
#include "game/ui/toast_script.h"
#include "game/ui/ui_kit.h"

namespace zestrun {
namespace {

using engine::AnimProperty;
using engine::Vector2;

// The parts of the game controller the controls are bound to.
struct Parts {
    engine::Handle<GameRun> game;
    engine::Handle<Menus> menus;
    engine::Handle<Links> links;
    engine::Handle<AdRewards> rewards;
    engine::Handle<SoundManager> sound;
    engine::Handle<PlayerDataManager> data;
    engine::Handle<VibrationManager> vibration;
};

constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

// A control bound to one operation of a part of the game controller.
template <class Part>
std::function<void()> Bind(engine::Handle<Part> part, void (Part::*call)()) {
    return [part, call] {
        if (part) (part.get()->*call)();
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

// A popup's card: a raised white panel with its title near the top.
engine::GameObject* Card(UiKit& ui, engine::GameObject* popup, const std::string& title, Vector2 size,
                         const std::string& titleName = "Title") {
    engine::Image* face = ui.Panel(popup, "Card", kCenter, {0, 0}, size, UiStyle::kCard, 56.0f);
    face->depth = 14.0f;
    engine::GameObject* card = face->gameObject();
    ui.Label(card, titleName, title, kTop, {0, -120}, {size.x - 100, 120}, 78, UiStyle::kInk, true);
    return card;
}

void StartMenu(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h) {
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
    menus.Startpanel = start;
    // Title and level sit below the progress bar's row, over the sky and the road.
    ui.WorldLabel(start, "Title", "ZESTRUN", kTop, {0, -440}, {1000, 200}, 180);
    menus.LevelText = ui.WorldLabel(start, "LevelText", "Level 1", kTop, {0, -600}, {800, 100}, 76);
    ui.IconButton(start, "Play", engine::icons::kPlay, "PLAY", {0.5f, 0.0f}, {0, 600}, {620, 200}, UiStyle::kPrimary,
                  Bind(h.game, &GameRun::Play))
        ->gameObject()
        ->AddComponent<engine::FocusFirst>();  // the keys and the gamepad start on Play
    // The row of tiles under PLAY: shop, settings, share, rate.
    const Vector2 tile{220, 200};
    const struct {
        const char* name;
        const char* icon;
        const char* caption;
        std::function<void()> call;
    } tiles[] = {
        {"OpenShopPanel", engine::icons::kShop, "SHOP", Bind(h.menus, &Menus::OpenShopPanel)},
        {"OpenSettingsPanel", engine::icons::kSettings, "SETUP", Bind(h.menus, &Menus::OpenSettingsPanel)},
        {"OnShare", engine::icons::kShare, "SHARE", Bind(h.links, &Links::OnShare)},
        {"OpenTermsAndCondition", engine::icons::kStar, "RATE", Bind(h.links, &Links::OpenTermsAndCondition)},
    };
    for (int i = 0; i < 4; ++i)
        ui.IconButton(start, tiles[i].name, tiles[i].icon, tiles[i].caption, {0.5f, 0.0f},
                      {(static_cast<float>(i) - 1.5f) * (tile.x + 36), 300}, tile, UiStyle::kAccent, tiles[i].call);

    engine::GameObject* hint = ui.Layer(canvas, "TapToPlayPanel");
    ui.WorldLabel(hint, "Hint", "DRAG TO STEER", {0.5f, 0.0f}, {0, 880}, {900, 90}, 64);
    menus.TapToPlayPanel = hint;
}

// A level number in a disc at one end of the progress bar.
engine::Text* LevelDisc(UiKit& ui, engine::GameObject* bar, const std::string& name, float x, engine::Color face) {
    engine::Image* disc = ui.Panel(bar, name + "Disc", {x, 0.5f}, {0, 0}, {104, 104}, face, 52);
    disc->raycastTarget = false;
    return ui.Label(disc->gameObject(), name, "1", kCenter, {0, 0}, {96, 96}, 50, UiStyle::CaptionOn(face), true);
}

HudScript* GameHud(UiKit& ui, engine::GameObject* canvas, Menus& menus, const ScreenRefs& refs) {
    // The top bar: slides away when play starts ("Close"), back at game over ("Open").
    engine::GameObject* panel = ui.Layer(canvas, "GamePanel");
    Animate(panel, Controller({engine::Move("Close", "", AnimProperty::AnchoredPosition, {0, 0}, {0, 320}, 0.35f),
                               engine::Move("Open", "", AnimProperty::AnchoredPosition, {0, 320}, {0, 0}, 0.35f)},
                              {{"Close", "Close"}, {"Open", "Open"}}));
    menus.GamePanel = panel;
    engine::GameObject* coins =
        ui.Panel(panel, "Coins", {1.0f, 1.0f}, {-200, -90}, {320, 100}, UiStyle::kDim, 50)->gameObject();
    menus.HomeCoinsText =
        ui.Label(coins, "HomeCoinsText", "<sprite name=coin>0", kCenter, {0, 0}, {280, 90}, 56, UiStyle::kPaper, true);

    // The progress bar between the level's number and the next one's.
    engine::Slider* bar = ui.Slider(canvas, "ProgressBar", kTop, {0, -250}, {640, 34});
    bar->interactable = false;
    bar->GetComponent<engine::Image>()->color = UiStyle::kDim;  // a dark track reads on a light road
    auto* progress = bar->gameObject()->AddComponent<SliderScript>();
    progress->StartLine = refs.startLine;
    progress->Player = refs.player;
    progress->FinishLine = refs.finishLine;
    auto* hud = bar->gameObject()->AddComponent<HudScript>();
    hud->run = refs.parts.run;
    hud->progress = refs.parts.progress;
    hud->wallet = refs.wallet;
    hud->LevelNow = LevelDisc(ui, bar->gameObject(), "LevelNow", 0.0f, UiStyle::kPrimary);
    hud->LevelNext = LevelDisc(ui, bar->gameObject(), "LevelNext", 1.0f, UiStyle::kInk);

    // The balance during a run, where the game panel's counter was before it slid away.
    engine::GameObject* runCoins =
        ui.Panel(canvas, "HudCoins", {1.0f, 1.0f}, {-200, -90}, {320, 100}, UiStyle::kDim, 50)->gameObject();
    runCoins->GetComponent<engine::Image>()->raycastTarget = false;
    hud->CoinsGroup = runCoins->AddComponent<engine::CanvasGroup>();
    hud->Coins = ui.Label(runCoins, "HudCoinsText", "<sprite name=coin>0", kCenter, {0, 0}, {280, 90}, 56,
                          UiStyle::kPaper, true);
    hud->Coins->motion = engine::TextMotion::Pulse;
    hud->Coins->gameObject()->AddComponent<CoinCounter>();
    runCoins->transform().SetAsFirstSibling();  // under the game panel, which covers it when it slides back

    engine::GameObject* bonus =
        ui.Panel(canvas, "BonusCoinCounter", kTop, {0, -390}, {360, 110}, UiStyle::kPrimary, 55)->gameObject();
    auto* count = ui.Label(bonus, "Count", "<sprite name=coin>0", kCenter, {0, 0}, {320, 100}, 62, UiStyle::kInk, true);
    count->gameObject()->AddComponent<CoinCounter>()->rank = 1;  // a bonus level's coins fly to its own counter
    count->motion = engine::TextMotion::Pulse;
    bonus->SetActive(false);
    menus.BonusCoinCounter = bonus;
    return hud;
}

// A settings row: its icon and name at the left of the card, the name's box `width` wide.
void SettingsRow(UiKit& ui, engine::GameObject* card, const std::string& name, const char* icon,
                 const std::string& text, float y, float width = 360) {
    ui.Icon(card, name + "Icon", icon, kTop, {-370, y}, 72, UiStyle::kAccent);
    engine::Text* label = ui.Label(card, name, text, kTop, {-310 + width / 2, y}, {width, 80}, 50, UiStyle::kInk, true);
    label->align = engine::TextAlign::Left;
}

// A settings switch. The stored rule of every switch puts its knob at -travel when on; the switch
// is drawn mirrored so that "on" reads as the knob at the right, as on every phone, and its face
// turns green with it. The knob is the switch's first child; "On" and "Off" move it.
engine::Button* Switch(UiKit& ui, engine::GameObject* card, const std::string& name, float y, float travel,
                       std::function<void()> flip) {
    engine::Button* toggle = ui.Button(card, name, "", kTop, {300, y}, {200, 100}, UiStyle::kGood, std::move(flip));
    toggle->GetComponent<engine::Image>()->depth = 0.0f;
    toggle->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    engine::GameObject* knob =
        ui.Panel(toggle->gameObject(), "Knob", kCenter, {0, 0}, {80, 80}, UiStyle::kPaper, 40)->gameObject();
    knob->GetComponent<engine::Image>()->raycastTarget = false;
    knob->transform().SetAsFirstSibling();
    Animate(toggle->gameObject(),
            Controller({engine::Move("On", "Knob", AnimProperty::AnchoredPosition, {travel, 0}, {-travel, 0}, 0.2f),
                        engine::Move("Off", "Knob", AnimProperty::AnchoredPosition, {-travel, 0}, {travel, 0}, 0.2f)},
                       {{"On", "On"}, {"Off", "Off"}}));
    auto* look = toggle->gameObject()->AddComponent<SwitchLook>();
    look->face = toggle->GetComponent<engine::Image>();
    look->knob = knob->GetComponent<engine::RectTransform>();
    look->onX = -travel;
    look->offX = travel;
    look->onColor = UiStyle::kGood;
    look->offColor = UiStyle::kOff;
    return toggle;
}

void VibrationSwitch(UiKit& ui, engine::GameObject* card, float y, const engine::Handle<VibrationManager>& vibration) {
    // The scene's vibration manager flips, places the knob at its start and plays the toggle's animation.
    engine::Button* toggle = Switch(ui, card, "ToggleViberations", y, VibrationManager::kKnobTravel,
                                    Bind(vibration, &VibrationManager::ToggleVibration));
    if (vibration) vibration->VibrationToggle = toggle;
}

// The volume slider and the music's next track: the sound manager's, which outlives the scene.
void SoundControls(UiKit& ui, engine::GameObject* card, Menus& menus, const Parts& h) {
    engine::Handle<engine::Slider> slider = menus.VolumeSlider;
    slider->onValueChanged.AddListener([slider, sound = h.sound, data = h.data](float) {
        if (!slider) return;
        if (sound) sound->setVolume(slider->value());
        if (data) engine::LogGame(std::to_string(data->_PlayerData.SoundVolume));
    });
    ui.Button(card, "ChangeMusic", "NEXT TRACK", kTop, {230, -510}, {340, 110}, UiStyle::kAccent,
              Bind(h.sound, &SoundManager::PlayNextMusic));
}

// The colour-blind and reduced-motion switches below the vibration's, wired to the scene's manager.
void AccessibilitySwitches(UiKit& ui, engine::GameObject* card, float y, float step) {
    auto* manager = card->engine().FindObjectOfType<AccessibilityManager>();
    const engine::Handle<AccessibilityManager> h = manager;
    auto call = [h](void (AccessibilityManager::*op)()) {
        return [h, op] {
            if (h) (h.get()->*op)();
        };
    };
    constexpr float travel = AccessibilityManager::kKnobTravel;
    SettingsRow(ui, card, "ToggleColourBlindLabel", engine::icons::kPalette, "COLOUR-BLIND", y, 480);
    engine::Button* colourBlind =
        Switch(ui, card, "ToggleColourBlind", y, travel, call(&AccessibilityManager::ToggleColourBlind));
    SettingsRow(ui, card, "ToggleReducedMotionLabel", engine::icons::kSlowMotion, "REDUCED MOTION", y - step, 480);
    engine::Button* reducedMotion =
        Switch(ui, card, "ToggleReducedMotion", y - step, travel, call(&AccessibilityManager::ToggleReducedMotion));
    if (!manager) return;
    manager->ColourBlindToggle = colourBlind;
    manager->ReducedMotionToggle = reducedMotion;
}

engine::GameObject* SettingsPopup(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h) {
    engine::GameObject* settings = ui.PopupPanel(canvas, "SettingsPanel");
    engine::GameObject* card = Card(ui, settings, "SETTINGS", {920, 1400});
    SettingsRow(ui, card, "MusicLabel", engine::icons::kVolume, "VOLUME", -270);
    menus.VolumeSlider = ui.Slider(card, "VolumeSlider", kTop, {0, -370}, {720, 50});
    SettingsRow(ui, card, "TrackLabel", engine::icons::kMusic, "MUSIC", -510);
    SoundControls(ui, card, menus, h);
    SettingsRow(ui, card, "VibrationLabel", engine::icons::kVibration, "VIBRATION", -660);
    VibrationSwitch(ui, card, -660, h.vibration);
    AccessibilitySwitches(ui, card, -800, 140);
    ui.IconButton(card, "OpenPrivacyPolicy", engine::icons::kPrivacy, "PRIVACY POLICY", kTop, {0, -1090}, {620, 110},
                  UiStyle::kInk, Bind(h.links, &Links::OpenPrivacyPolicy));
    ui.IconButton(card, "CloseSettingsPanel", engine::icons::kClose, "CLOSE", {0.5f, 0.0f}, {0, 115}, {420, 130},
                  UiStyle::kDanger, Bind(h.menus, &Menus::CloseSettingsPanel));
    menus.SettingsPanel = settings;
    return settings;
}

engine::GameObject* SmallPopups(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h,
                                engine::GameObject*& tutorial, engine::GameObject*& quit) {
    engine::GameObject* rate = ui.PopupPanel(canvas, "RateusPanel");
    engine::GameObject* card = Card(ui, rate, "ENJOYING IT?", {900, 780});
    ui.Label(card, "Text", "Rate Zestrun in the store!", kCenter, {0, 90}, {800, 90}, 52, UiStyle::kMuted);
    ui.IconButton(card, "RateUs", engine::icons::kStar, "RATE NOW", {0.5f, 0.0f}, {0, 290}, {540, 150},
                  UiStyle::kPrimary, Bind(h.links, &Links::RateUs));
    ui.IconButton(card, "CloseRateUSPanel", engine::icons::kClose, "LATER", {0.5f, 0.0f}, {0, 110}, {420, 120},
                  UiStyle::kInk, Bind(h.menus, &Menus::CloseRateUSPanel));
    menus.RateusPanel = rate;

    tutorial = ui.PopupPanel(canvas, "TutorialPanel");
    card = Card(ui, tutorial, "HOW TO PLAY", {900, 920});
    ui.Label(card, "Line1", "Drag your finger to steer.", kCenter, {0, 170}, {800, 80}, 50, UiStyle::kInk);
    ui.Label(card, "Line2", "Bump the blocks of your colour.", kCenter, {0, 60}, {800, 80}, 50, UiStyle::kInk);
    ui.Label(card, "Line3", "Avoid all the others!", kCenter, {0, -50}, {800, 80}, 50, UiStyle::kInk);
    ui.IconButton(card, "CloseTutorial", engine::icons::kCheck, "GOT IT", {0.5f, 0.0f}, {0, 125}, {460, 140},
                  UiStyle::kGood, Bind(h.menus, &Menus::CloseTutorial));
    menus.TutorialPanel = tutorial;

    quit = ui.PopupPanel(canvas, "QuitPanel");
    card = Card(ui, quit, "QUIT GAME?", {860, 480});
    ui.Button(card, "CloseGame", "YES", {0.5f, 0.0f}, {-190, 130}, {320, 140}, UiStyle::kDanger,
              Bind(h.menus, &Menus::CloseGame));
    ui.Button(card, "CloseQuit", "NO", {0.5f, 0.0f}, {190, 130}, {320, 140}, UiStyle::kGood,
              Bind(h.menus, &Menus::CloseQuit));
    menus.QuitPanel = quit;
    return rate;
}

// Game over: its first child is the continue offer, the countdown inside it.
engine::GameObject* GameOverPopup(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h,
                                  engine::Handle<PlayerControl> car, HudScript* hud) {
    engine::GameObject* over = ui.PopupPanel(canvas, "GameOverPanel", {"ContinueBtn", "Card"});
    over->GetComponent<engine::Image>()->color = CrashBeat::kBackdrop;  // the wreck shows through
    engine::Button* cont = ui.IconButton(over, "ContinueBtn", engine::icons::kPlay, "CONTINUE", kCenter, {0, 480},
                                         {680, 190}, UiStyle::kGood, [car] {
                                             if (car) car->OnContinue();
                                         });
    // The caption and its icon move left to leave the countdown its own place at the right end, in a darker
    // disc; the caption's box ends before the disc.
    constexpr float kDisc = 136, kDiscInset = 95;
    for (const char* part : {"Caption", "Icon"})
        if (auto* child = cont->transform().Find(part))
            child->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x -= 70;
    if (auto* caption = cont->transform().Find("Caption")) {
        auto* r = caption->gameObject()->GetComponent<engine::RectTransform>();
        const float left = r->anchoredPosition.x - r->sizeDelta.x / 2;
        const float right = cont->GetComponent<engine::RectTransform>()->sizeDelta.x / 2 - kDiscInset - kDisc / 2 - 12;
        r->anchoredPosition.x = (left + right) / 2;
        r->sizeDelta.x = right - left;
    }
    ui.Panel(cont->gameObject(), "CountDownDisc", {1.0f, 0.5f}, {-kDiscInset, 0}, {kDisc, kDisc},
             engine::Color{0, 0, 0, 0.25f}, kDisc / 2)
        ->raycastTarget = false;
    menus.CountDown = ui.Label(cont->gameObject(), "CountDown", "10", {1.0f, 0.5f}, {-kDiscInset, 0}, {kDisc, kDisc},
                               72, UiStyle::kPaper, true);
    ui.VideoBadge(cont);
    menus.ContinueBtn = cont->gameObject();
    engine::GameObject* card = Card(ui, over, "GAME OVER", {860, 680});
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    cardRect->pivot = {0.5f, 1.0f};  // pinned at its top: it grows downward when the buttons come
    cardRect->anchoredPosition = {0, 210};
    // The level line keeps the card from standing empty while the offer holds the buttons back.
    hud->LevelLine = ui.Label(card, "GameOverLevel", "Level 1", kTop, {0, -230}, {700, 80}, 56, UiStyle::kMuted, true);
    menus.ReplayBtn = ui.IconButton(card, "ReplayBtn", engine::icons::kReplay, "REPLAY", {0.5f, 0.0f}, {0, 290},
                                    {540, 150}, UiStyle::kPrimary, Bind(h.game, &GameRun::Restart))
                          ->gameObject();
    menus.ShopBtn = ui.IconButton(card, "ShopBtn", engine::icons::kShop, "SHOP", {0.5f, 0.0f}, {0, 110}, {420, 120},
                                  UiStyle::kAccent, Bind(h.menus, &Menus::OpenShopPanel))
                        ->gameObject();
    // While the continue offer holds the buttons back, the card keeps only its title and level.
    auto* gap = menus.ReplayBtn->AddComponent<CloseGap>();
    gap->shrink.emplace_back(cardRect);
    gap->shift = 360.0f;
    menus.GameOverPanel = over;
    return over;
}

engine::GameObject* LevelCompletePopup(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h) {
    engine::GameObject* done = ui.PopupPanel(canvas, "LevelCompletedPanel");
    engine::GameObject* card = Card(ui, done, "", {900, 1040}, "LevelCompleteTitle");
    auto* cardRect = card->GetComponent<engine::RectTransform>();
    cardRect->pivot = {0.5f, 1.0f};  // pinned at its top: it loses the doubling offer's room at its foot
    cardRect->anchoredPosition = {0, 520};
    // "LEVEL n COMPLETED" takes two lines: the title gets their room.
    auto* title = card->transform().Find("LevelCompleteTitle")->gameObject();
    title->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -170};
    title->GetComponent<engine::RectTransform>()->sizeDelta = {780, 200};
    menus.LevelCompleteTitle = title->GetComponent<engine::Text>();
    menus.CollectedLevelCoins = ui.Label(card, "CollectedLevelCoins", "<sprite name=coin> 25", kTop, {0, -370},
                                         {600, 120}, 96, UiStyle::kInk, true);
    menus.CollectedLevelCoins->motion = engine::TextMotion::CountUp;
    engine::Button* twice = ui.Button(card, "x2Button", "x2 COINS", kTop, {0, -545}, {540, 140}, UiStyle::kPrimary,
                                      Bind(h.rewards, &AdRewards::On2XCoinsClicked));
    engine::Button* more = ui.Button(card, "ShowAdfor25Coins", "+25 COINS", kTop, {0, -715}, {540, 130},
                                     UiStyle::kAccent, Bind(h.rewards, &AdRewards::ShowAdfor25Coins));
    ui.VideoBadge(twice);
    ui.VideoBadge(more);
    // Without the doubling offer the +25 offer takes its place and the card ends sooner.
    auto* gap = twice->gameObject()->AddComponent<CloseGap>();
    gap->below.emplace_back(more->GetComponent<engine::RectTransform>());
    gap->shrink.emplace_back(cardRect);
    gap->shift = 170.0f;
    menus.x2Button = twice->gameObject();
    ui.IconButton(card, "MovetoNextLevel", engine::icons::kPlay, "NEXT", {0.5f, 0.0f}, {0, 120}, {480, 150},
                  UiStyle::kGood, Bind(h.game, &GameRun::MovetoNextLevel));
    menus.LevelCompletedPanel = done;
    return done;
}

void Popups(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h, engine::Handle<PlayerControl> car,
            HudScript* hud) {
    engine::GameObject* settings = SettingsPopup(ui, canvas, menus, h);
    engine::GameObject *tutorial = nullptr, *quit = nullptr;
    engine::GameObject* rate = SmallPopups(ui, canvas, menus, h, tutorial, quit);
    engine::GameObject* over = GameOverPopup(ui, canvas, menus, h, car, hud);
    engine::GameObject* done = LevelCompletePopup(ui, canvas, menus, h);

    engine::GameObject* pause = ui.PopupPanel(canvas, "PausePanel");
    engine::GameObject* card = Card(ui, pause, "PAUSED", {800, 470});
    ui.IconButton(card, "ContinueAfterPause", engine::icons::kPlay, "RESUME", {0.5f, 0.0f}, {0, 130}, {460, 150},
                  UiStyle::kGood, Bind(h.game, &GameRun::ContinueAfterPause));
    menus.PausePanel = pause->GetComponent<Popup>();

    // Drawing order, bottom to top: the back key's list read from its end, so
    // the popup it closes is always the one on top. Popups do overlap: the
    // rate-us popup opens with the level-complete one, the tutorial may open
    // over the quit popup, a crash may open the game over under the quit popup.
    for (engine::GameObject* popup : {pause, over, done, quit, tutorial, rate, settings})
        popup->transform().SetAsLastSibling();
}

void Overlays(UiKit& ui, engine::GameObject* canvas, Menus& menus, const Parts& h) {
    // The shop screen: a plain switch over the start menu; the shop fills it.
    engine::GameObject* shop = ui.Layer(canvas, "ShopPanel");
    shop->AddComponent<engine::Image>()->color = UiStyle::kCard;
    ui.Label(shop, "Title", "SHOP", kTop, {0, -150}, {800, 140}, 110, UiStyle::kInk, true);
    ui.IconButton(shop, "CloseShopPanel", engine::icons::kBack, "BACK", {0.5f, 0.0f}, {0, 150}, {440, 140},
                  UiStyle::kDanger, Bind(h.menus, &Menus::CloseShopPanel));
    shop->SetActive(false);
    menus.ShopPanel = shop;

    // The reward banner, low on the screen, clear of the cards: its first child's second child carries the text.
    engine::GameObject* banner = ui.Element(canvas, "AfterRewardedImage", {0.5f, 0.0f}, {0, 220}, {700, 200});
    banner->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    Animate(banner,
            Controller(
                {engine::Merge(
                    "Play", {engine::Keys("", "", AnimProperty::GroupAlpha,
                                          {{0.0f, {0, 0, 0}}, {0.2f, {1, 0, 0}}, {1.8f, {1, 0, 0}}, {2.2f, {0, 0, 0}}}),
                             PopIn("Banner")})},
                {{"Play", "Play"}}));
    engine::Image* face = ui.Panel(banner, "Banner", kCenter, {0, 0}, {700, 200}, UiStyle::kPrimary, 60);
    face->raycastTarget = false;
    face->depth = UiStyle::kKeyDepth;
    engine::GameObject* body = face->gameObject();
    ui.Label(body, "Caption", "REWARD", kTop, {0, -38}, {600, 56}, 42, UiStyle::kInk, true);
    auto* reward =
        ui.Label(body, "RewardText", "<sprite name=coin>25", kCenter, {0, -25}, {600, 110}, 88, UiStyle::kInk, true);
    reward->motion = engine::TextMotion::CountUp;
    menus.AfterRewardedImage = banner;

    // The toast: shows a message for 3 seconds, never in the way of a tap.
    engine::Image* toast = ui.Panel(canvas, "Toast", {0.5f, 0.0f}, {0, 420}, {920, 130}, UiStyle::kDim, 65);
    toast->raycastTarget = false;
    toast->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    Animate(toast->gameObject(),
            Controller({engine::Fade("ShowToast", 0, 1, 0.2f), engine::Fade("HideToast", 1, 0, 0.3f)}));
    auto* script = toast->gameObject()->AddComponent<ToastScript>();
    script->lblText = ui.Label(toast->gameObject(), "lblText", "", kCenter, {0, 0}, {880, 110}, 50, UiStyle::kPaper);
    menus.toast = script;
}

}  // namespace

void BuildScreens(engine::Engine& engine, const ScreenRefs& refs) {
    UiKit ui(engine);
    Menus& menus = *refs.parts.menus;
    const Parts h{refs.parts.game,     refs.parts.menus,   refs.parts.links,       refs.parts.rewards,
                  refs.managers.sound, refs.managers.data, refs.managers.vibration};
    engine::GameObject* canvas = ui.Canvas("Canvas", 0);
    StartMenu(ui, canvas, menus, h);
    HudScript* hud = GameHud(ui, canvas, menus, refs);
    Overlays(ui, canvas, menus, h);
    engine::GameObject* popups = ui.Canvas("PopupCanvas", 1);
    Popups(ui, popups, menus, h, refs.player ? refs.player->GetComponent<PlayerControl>() : nullptr, hud);
    // The shop screen opens from the start menu and from the game-over popup:
    // it must cover the popups, and the back key closes it first.
    menus.ShopPanel->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
    // The banner and the toast stay above the popups and the shop.
    menus.AfterRewardedImage->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
    menus.toast->gameObject()->transform().SetParent(&popups->transform(), engine::KeepWorld::No);
}

}  // namespace zestrun
