/*
 * Opens and closes the screens of the scene and keeps the coin labels up to date. Popups go
 * through their Popup component, the start menu and the game panel through animator triggers, and
 * the shop is simply switched on and off. Steps that must wait are delayed calls, and a later
 * operation may have to cancel one that is still pending. Operations bound to a required screen
 * check it first and change nothing when it is missing; the small helpers skip an empty handle
 * quietly.
 */
#include "game/flow/menus.h"

#include "engine/anim/animator.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/system/os_services.h"
#include "engine/ui/graphic.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "game/ui/popup.h"

namespace zestrun {
namespace {

using engine::DelayedCall;

// Scheduling, asking and cancelling share one constant per call, so a cancel meets exactly the
// call that was scheduled.
constexpr DelayedCall<Menus> kDisableStartPanel{"DisableStartPanel", &Menus::DisableStartPanel};
constexpr DelayedCall<Menus> kEnableReplayBtn{"enableReplayBtn", &Menus::enableReplayBtn};
constexpr DelayedCall<Menus> kCheckForRatings{"CheckForRatings", &Menus::CheckForRatings};
constexpr DelayedCall<Menus> kOpenTutorial{"OpenTutorial", &Menus::OpenTutorialBySelf};
constexpr DelayedCall<Menus> kUpdateCoinsCounterText{"UpdateCoinsCounterText", &Menus::UpdateCoinsCounterText};

std::string CoinText(int amount) { return "<sprite name=coin>" + std::to_string(amount); }

// A button's click, through the sound manager the scene builder handed over (none: a scene without sound).
void Click(const engine::Handle<SoundManager>& sound) {
    if (sound) sound->PlayButtonClick();
}

// A screen a control opens or closes: the screens builder (game/scene/screens.h) must have handed it over.
bool Wired(const engine::Handle<engine::GameObject>& screen) {
    return ZESTRUN_ASSERT(screen, "a screen of the menus is not wired: BuildScreens (game/scene/screens.h) fills it");
}

// For screens that may be absent; where a screen is required, Wired has to be asked first.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------------------
// Scene start

void Menus::ShowLevel(int level) {
    const std::string n = std::to_string(level);
    if (LevelCompleteTitle) LevelCompleteTitle->text = "LEVEL " + n + " COMPLETED";
    if (LevelText) LevelText->text = "Level " + n;
}

void Menus::OfferTutorialLater() { Invoke(kOpenTutorial, 2.0f); }

// The result tells the caller whether an offer was really pending: false means it has already
// opened or was never scheduled.
bool Menus::CancelTutorialOffer() {
    if (!IsInvoking(kOpenTutorial)) return false;
    CancelInvoke(kOpenTutorial);
    return true;
}

// ---------------------------------------------------------------------------
// The start menu, the shop, the settings

void Menus::OpenStartPanel() {
    // Settings closed within 0.5 s of opening: the close's delayed switch-off
    // is still to come and would take the menu away for good.
    CancelInvoke(kDisableStartPanel);
    if (Startpanel && !Startpanel->activeSelf()) Startpanel->SetActive(true);
    Trigger(Startpanel, "Open");  // the resting pose at once, also when it was still animating out
}

void Menus::CloseStartPanel() {
    Trigger(Startpanel, "Close");
    // The half second gives the "Close" animation time to play before the object is switched off.
    // OpenStartPanel has to cancel this call.
    Invoke(kDisableStartPanel, 0.5f);
}

void Menus::DisableStartPanel() { SetActive(Startpanel, false); }

void Menus::OpenShopPanel() {
    if (!Wired(ShopPanel)) return;
    Click(sound);
    // Runs before the shop is shown, because it would also switch the shop off.
    CloseAllPanels();
    SetActive(ShopPanel, true);
}

void Menus::CloseShopPanel() {
    if (!Wired(ShopPanel)) return;
    Click(sound);
    SetActive(ShopPanel, false);
}

void Menus::CloseAllPanels() {
    // Settings is a popup and closes through its component; the shop below has no popup and is
    // just deactivated.
    if (IsOpen(SettingsPanel)) ClosePopupOn(SettingsPanel);
    if (ShopOpen()) ShopPanel->SetActive(false);
}

void Menus::OpenSettingsPanel() {
    // Both screens are checked before anything changes, so a missing one cannot leave the start
    // menu closed with no settings in its place.
    if (!Wired(SettingsPanel) || !Wired(Startpanel)) return;
    Click(sound);
    CloseAllPanels();
    CloseStartPanel();
    OpenPopupOn(SettingsPanel);
    if (sound) sound->PrepareNextTrack();  // NEXT TRACK is here
}

void Menus::CloseSettingsPanel() {
    if (!Wired(SettingsPanel) || !Wired(Startpanel)) return;
    Click(sound);
    ClosePopupOn(SettingsPanel);
    // Besides showing the menu again, this cancels the switch-off that OpenSettingsPanel scheduled
    // through CloseStartPanel.
    OpenStartPanel();
}

bool Menus::ShopOpen() const { return ShopPanel && ShopPanel->activeSelf(); }

// ---------------------------------------------------------------------------
// The popups

void Menus::OpenRateUsPanel() { OpenPopupOn(RateusPanel); }

void Menus::CloseRateUSPanel() {
    if (!Wired(RateusPanel)) return;
    // Links::RateUs closes the popup through here too, so the flag is set whether the player rated
    // or dismissed it.
    if (data) data->RatePopupClosed = true;
    ClosePopupOn(RateusPanel);
}

void Menus::CheckForRatings() {
    // Needs progress to be wired; it is not checked here, and the call may arrive seconds after it
    // was scheduled.
    if (progress->Rated() == 0) OpenRateUsPanel();
}

void Menus::CheckForRatingsLater(float seconds) { Invoke(kCheckForRatings, seconds); }

void Menus::OpenTutorial() {
    if (!Wired(TutorialPanel)) return;
    Click(sound);
    OpenPopupOn(TutorialPanel);
}

void Menus::OpenTutorialBySelf() {
    if (run->isGameRunning) return;  // Play cancels it; this only guards a run started some other way
    OpenPopupOn(TutorialPanel);
}

void Menus::CloseTutorial() {
    if (!Wired(TutorialPanel)) return;
    Click(sound);
    ClosePopupOn(TutorialPanel);
}

void Menus::OpenQuit() {
    if (!Wired(QuitPanel)) return;
    Click(sound);
    OpenPopupOn(QuitPanel);
}

void Menus::CloseQuit() {
    if (!Wired(QuitPanel)) return;
    Click(sound);
    ClosePopupOn(QuitPanel);
}

void Menus::CloseGame() { engine::OsServices::Quit(); }

void Menus::OpenGameOverPanel() {
    // The panel's first child is the offer to continue. It is set anew at each opening, before the
    // popup shows, and stays hidden without an ads part or a loaded video.
    if (GameOverPanel)
        if (engine::Transform* offer = GameOverPanel->transform().GetChild(0)) {
            offer->gameObject()->SetActive(ads && ads->isLoadedSkip);
        }
    TriggerGamePanel("Open");
    OpenPopupOn(GameOverPanel);
}

void Menus::CloseGameOverPanel() { ClosePopupOn(GameOverPanel); }

void Menus::OpenLevelCompleted() { OpenPopupOn(LevelCompletedPanel); }

void Menus::OpenPause() {
    if (PausePanel) PausePanel->OpenPopup();
}

void Menus::ClosePause() {
    if (PausePanel) PausePanel->ClosePopup();
}

// PausePanel is a handle to the Popup itself, not to its object as with the other panels, hence
// the step through gameObject().
bool Menus::PauseOpen() const { return PausePanel && Popup::IsOpen(*PausePanel->gameObject()); }

void Menus::enableReplayBtn() {
    SetActive(ReplayBtn, true);
    SetActive(ShopBtn, true);
}

void Menus::EnableReplayLater(float seconds) { Invoke(kEnableReplayBtn, seconds); }

bool Menus::IsOpen(const engine::Handle<engine::GameObject>& popup) const { return popup && Popup::IsOpen(*popup); }

// An empty handle or a panel without a Popup component is left as it is.
void Menus::OpenPopupOn(const engine::Handle<engine::GameObject>& panel) {
    if (panel)
        if (auto* popup = panel->GetComponent<Popup>()) popup->OpenPopup();
}

void Menus::ClosePopupOn(const engine::Handle<engine::GameObject>& panel) {
    if (panel)
        if (auto* popup = panel->GetComponent<Popup>()) popup->ClosePopup();
}

void Menus::Trigger(const engine::Handle<engine::GameObject>& object, const std::string& trigger) {
    if (object)
        if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

// ---------------------------------------------------------------------------
// The game panel, the coin counters, the banners

void Menus::TriggerGamePanel(const std::string& trigger) { Trigger(GamePanel, trigger); }

void Menus::HideTapToPlay() { SetActive(TapToPlayPanel, false); }

int Menus::Balance() const { return wallet ? wallet->GetAvailableCoins() : 0; }

void Menus::OpenCoinCounter() {
    if (!Wired(BonusCoinCounter)) return;
    // The baseline for GetCollectedCoins: opened at a balance of 120, the counter gives 30 once
    // the balance is 150. Opening it again starts the count anew.
    run->previousCoins = Balance();
    SetActive(BonusCoinCounter, true);
    UpdateCoinsCounterText();
}

void Menus::UpdateCoinsCounterText() {
    const std::string text = CoinText(Balance());
    // Inactive objects are searched as well, so the label is found even while the counter or its
    // child is switched off.
    if (BonusCoinCounter)
        if (auto* label = BonusCoinCounter->GetComponentInChildren<engine::Text>(engine::GameObject::Inactive::Include))
            label->text = text;
    if (HomeCoinsText) HomeCoinsText->text = text;
}

void Menus::UpdateCoinsCounterTextLater(float seconds) { Invoke(kUpdateCoinsCounterText, seconds); }

// A difference of balances, not a tally of coins, so spending after the counter opened lowers it.
int Menus::GetCollectedCoins() const { return Balance() - run->previousCoins; }

void Menus::ShowBonusBanner() {
    // The open counter is what marks a bonus level here; when it is inactive, no banner is shown.
    if (!BonusCoinCounter || !BonusCoinCounter->activeSelf() || !AfterRewardedImage) return;
    // A bonus level: the banner shows the coins taken on this run.
    ShowRewardBanner(CoinText(GetCollectedCoins()));
}

void Menus::ShowRewardBanner(const std::string& text) {
    if (!AfterRewardedImage) return;
    // The banner's text sits on the second child of the banner's body.
    engine::Transform& banner = AfterRewardedImage->transform();
    // The path is by position, so the order of the banner's children matters. A missing step leads
    // to the warning, and the animation below still plays.
    engine::Transform* body = banner.GetChild(0);
    engine::Transform* label = body ? body->GetChild(1) : nullptr;
    if (auto* shown = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr)
        shown->text = text;
    else
        engine::LogWarning("MENUS", "the reward banner has no text on its first child's second child");
    if (auto* animator = banner.gameObject()->GetComponent<engine::Animator>()) animator->SetTrigger("Play");
}

}  // namespace zestrun
