/*
 * Runs one scene of the game from the menu to the next load: it opens and closes the screens,
 * starts, pauses, ends and continues a run, pays the level's coins and picks the colours. Play
 * leads by a delayed call to StartGame; LevelFinished or LevelFailed clears isGameRunning, and
 * LoadLevel later loads the scene afresh. The level number lives in the stored preferences, so it
 * has to be written before that load. Much of the work is spread over delayed calls and routines,
 * which is why several methods cancel or re-check what an earlier one set going.
 */
#include "game/flow/game_manager.h"

#include <climits>
#include <cstdio>

#include "engine/ads/ad_screen.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/system/analytics.h"
#include "engine/system/input.h"
#include "engine/system/os_services.h"
#include "engine/system/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/level/road_manager.h"
#include "game/player/cam_controller.h"
#include "game/player/object_shake.h"
#include "game/shop/shop_manager.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/ui/popup.h"
#include "game/ui/toast_script.h"

namespace zestrun {
namespace {

using engine::DelayedCall;

// A delayed call is started, looked up and cancelled through the same constant: Play asks for and
// cancels kOpenTutorial, OpenStartPanel cancels kDisableStartPanel.
constexpr DelayedCall<GameManager> kStartGame{"StartGame", &GameManager::StartGame};
constexpr DelayedCall<GameManager> kDisableStartPanel{"DisableStartPanel", &GameManager::DisableStartPanel};
constexpr DelayedCall<GameManager> kEnableReplayBtn{"enableReplayBtn", &GameManager::enableReplayBtn};
constexpr DelayedCall<GameManager> kCheckForRatings{"CheckForRatings", &GameManager::CheckForRatings};
// Bound to OpenTutorialBySelf, not to OpenTutorial: that one plays a button click, which would be
// wrong with no button pressed.
constexpr DelayedCall<GameManager> kOpenTutorial{"OpenTutorial", &GameManager::OpenTutorialBySelf};
constexpr DelayedCall<GameManager> kUpdateCoinsCounterText{"UpdateCoinsCounterText",
                                                           &GameManager::UpdateCoinsCounterText};
// The stings come once the crash and the fanfare have rung out, on the popups they close the run with.
constexpr float kGameOverSting = 1.1f;
constexpr float kLevelCompleteSting = 1.4f;

struct FlowSettings {
    std::string storeWebBase;
    std::string privacyPolicyUrl;
};
// Built on first use and kept outside the manager, so Configure can be called before a scene has
// one and the values outlast each scene.
FlowSettings& Settings() {
    static FlowSettings settings;
    return settings;
}

std::string CoinText(int amount) { return "<sprite name=coin>" + std::to_string(amount); }

// With no wallet the balance reads as 0, so the counters show 0 instead of failing.
int Balance() {
    const CoinsManager* wallet = CoinsManager::instance.get();
    return wallet ? wallet->GetAvailableCoins() : 0;
}

void Click() { SoundManager::PlayButtonClick(); }

// Opens a link; where nothing can open it (no browser on this machine, say) the player is told so,
// instead of a tap that does nothing.
void OpenLink(const std::string& url, ToastScript* toast) {
    if (!engine::OsServices::OpenURL(url) && toast) toast->showToastAnim(std::string(kLinkFailedToast));
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Null when there is no sound manager or it has no music source; callers must check.
engine::AudioSource* MusicChannel() {
    SoundManager* sound = SoundManager::instance.get();
    return sound ? sound->musicSource.get() : nullptr;
}

}  // namespace

engine::Handle<GameManager> GameManager::instance;

void GameManager::Configure(std::string storeWebBase, std::string privacyPolicyUrl) {
    Settings() = {std::move(storeWebBase), std::move(privacyPolicyUrl)};
}

// ---------------------------------------------------------------------------
// Stored properties

int GameManager::CurrentLevelNumber() const { return engine::Prefs::GetInt("CurrentLevelNumber", 0); }
void GameManager::setCurrentLevelNumber(int level) { engine::Prefs::SetInt("CurrentLevelNumber", level); }
// Saturates, as the wallet does: past the last level number the game stays on it.
void GameManager::AdvanceLevel(int from) { setCurrentLevelNumber(from < INT_MAX ? from + 1 : from); }
int GameManager::Rated() const { return engine::Prefs::GetInt("Rated", 0); }
void GameManager::setRated(int value) { engine::Prefs::SetInt("Rated", value); }
// The stored value is inverted: 0 or absent means new, 1 means the player has been here before. A
// fresh install therefore counts as new without a write.
bool GameManager::NewUser() { return engine::Prefs::GetInt("NewUser", 0) == 0; }
void GameManager::setNewUser(bool value) { engine::Prefs::SetInt("NewUser", value ? 0 : 1); }

// Ads are allowed until the player's record says otherwise, also when no record is loaded.
bool GameManager::isAdsAllowed() {
    const PlayerDataManager* data = PlayerDataManager::Instance.get();
    return data ? data->_PlayerData.isAdsAllowed : true;
}

std::string GameManager::storeURL() {
    return Settings().storeWebBase + "/store/apps/details?id=" + engine::OsServices::applicationIdentifier();
}

// ---------------------------------------------------------------------------
// Creation, scene start, the per-frame key poll

void GameManager::Awake() {
    // The first manager to wake takes the slot; a later one leaves it alone while it is held.
    if (!instance) instance = this;
    // Levels count from 1; 0 is what an absent key reads as, so the first launch is turned into
    // level 1 before Start builds its titles from the number.
    if (CurrentLevelNumber() == 0) setCurrentLevelNumber(1);
}

void GameManager::Start() {
    const std::string n = std::to_string(CurrentLevelNumber());
    if (LevelCompleteTitle) LevelCompleteTitle->text = "LEVEL " + n + " COMPLETED";
    if (LevelText) LevelText->text = "Level " + n;
    ChooseRandomColors();
    if (VolumeSlider) VolumeSlider->setValue(SoundManager::volume());
    // The flag is cleared as soon as the tutorial is scheduled, not when it opens. Play sets it
    // back if it cancels the call within these 2 seconds.
    if (NewUser()) {
        Invoke(kOpenTutorial, 2.0f);
        setNewUser(false);
    }
    UpdateCoinsCounterText();
    if (shopManager) shopManager->SetPlayer();
    // The engine idles at a lower pitch on the menu; Play raises it to 1.0.
    SoundManager::SetEnginePitch(0.75f);
    if (SoundManager* sound = SoundManager::instance.get())
        sound->PlayEngineSound(shopManager ? shopManager->PlayerIndex() : 0);
    // The draw passes for 0 to 59 out of 0 to 99, so about 60 of 100 scene starts ask for an ad,
    // and none do when ads are not allowed.
    if (isAdsAllowed() && engine::Random::Range(0, 100) < 60)
        if (FacebookAds* ads = FacebookAds::instance.get()) ads->ShowInterstitial();
}

void GameManager::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Space)) TestChooseRandomColors();
    if (Input::GetKeyDown(Key::A)) setCurrentLevelNumber(70);
    if (Input::GetKeyDown(Key::Q)) NextLevel();
    // Under a shown ad the back key and the pad's Start are the ad's (see AdScreen).
    const bool adShown = engine::ads::AdScreen::OwnsBackKey();
    if (Input::GetPadButtonDown(engine::PadButton::Start) && !adShown) PauseButton();
    // Everything below belongs to the back key alone, so other per-frame work must go above this
    // return.
    if (!Input::GetKeyDown(Key::Escape) || adShown) return;

    // The phone's back key: the first that applies, and only that one.
    if (ShopPanel && ShopPanel->activeSelf())
        CloseShopPanel();
    else if (IsOpen(SettingsPanel))
        CloseSettingsPanel();
    else if (IsOpen(RateusPanel))
        CloseRateUSPanel();
    else if (IsOpen(TutorialPanel))
        CloseTutorial();
    else if (IsOpen(QuitPanel))
        CloseQuit();
    else if (IsOpen(LevelCompletedPanel) || IsOpen(GameOverPanel))
        StartRoutine(LoadLevel(0.5f));
    else
        OpenQuit();
}

// Only going away acts. On return the run stays held, with the pause popup open, until the player
// continues it.
void GameManager::OnApplicationPause(bool paused) {
    engine::LogGame(std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
    if (paused) PauseRun();
}

// One button does both, and the popup's own state decides which. Without a pause panel it can only
// pause.
void GameManager::PauseButton() {
    if (PausePanel && Popup::IsOpen(*PausePanel->gameObject()))
        ContinueAfterPause();
    else
        PauseRun();
}

void GameManager::PauseRun() {
    // Nothing to hold on the menu or after a crash or finish, so leaving the app there opens no
    // pause popup.
    if (!isGameRunning) return;
    Invoke(kUpdateCoinsCounterText, 1.0f);
    // The run is held by switching the rig's controller off; isGameRunning stays true, so code
    // that must know about a pause has to look at isPaused.
    if (camController)
        if (auto* rig = camController->GetComponent<CamController>()) rig->setEnabled(false);
    if (PausePanel) PausePanel->OpenPopup();
    isPaused = true;
}

void GameManager::ContinueAfterPause() {
    isPaused = false;
    if (PausePanel) PausePanel->ClosePopup();
    if (camController)
        if (auto* rig = camController->GetComponent<CamController>()) rig->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Play, the finish, the crash, continuing

void GameManager::Play() {
    LogEvent("Play Button Clicked");
    // The tutorial never covers a running game: a new player who plays before
    // it opened by itself is still new, and is offered it at the next scene start.
    if (IsInvoking(kOpenTutorial)) {
        CancelInvoke(kOpenTutorial);
        setNewUser(true);
    }
    SoundManager::SetEnginePitch(1.0f);
    Click();
    CloseStartPanel();
    // Shuffle is read and then set to 1, so the counter opens for one run and not again for the
    // next unless something stores 2 once more.
    if (RoadManager::Shuffle() == 2) {
        OpenCoinCounter();
        RoadManager::setShuffle(1);
    }
    Trigger(GamePanel, "Close");
    // The start panel is switched off 0.5 s after its closing begins, so it is gone 0.1 s before
    // the run starts at 0.6 s.
    Invoke(kStartGame, 0.6f);
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* animator = camera->GetComponent<engine::Animator>()) animator->SetTrigger("Play");
}

// Reached by the delayed call from Play and directly from ContinueGame, where the run goes on
// without the 0.6 s wait.
void GameManager::StartGame() {
    isGameRunning = true;
    SetActive(TapToPlayPanel, false);
}

void GameManager::StopGame() { isGameRunning = false; }

// Ends a won level in steps spread over time. The last digit of the level number chooses the path:
// 5, 15 and 25 may ask for a rating, 10, 20 and 30 are bonus levels that go straight on to the
// next scene, and the others show the popup and pay levelcoins.
engine::Routine GameManager::LevelFinished() {
    // Read once, before the waits, so the event, the branch and the advance at the end all speak
    // of the same level.
    const int n = CurrentLevelNumber();
    LogEvent("Level " + std::to_string(n) + " Completed");
    const PlayerDataManager* data = PlayerDataManager::Instance.get();
    if (n % 10 == 5 && data && !data->RatePopupClosed) Invoke(kCheckForRatings, 0.5f);
    isGameRunning = false;
    // Runs beside this routine, so the music fades while the popup is on its way.
    StartRoutine(DissolvePlayerSound());
    if (n % 10 != 0) {
        const FacebookAds* ads = FacebookAds::instance.get();
        // The offer is decided before the popup opens, so it does not appear or vanish in view of
        // the player.
        SetActive(x2Button, ads && ads->isLoaded2x);
        co_await engine::WaitForSeconds{0.5f};
        OpenPopupOn(LevelCompletedPanel);
        StartRoutine(SoundManager::StingLater(Sting::LevelComplete, kLevelCompleteSting, nullptr));
        if (CoinsManager* wallet = CoinsManager::instance.get()) wallet->AddCoin(levelcoins);
    } else {
        // A bonus level pays only the coins on its road: no popup, no reward.
        co_await engine::WaitForSeconds{2.7f};
        // LoadLevel itself waits 0.5 s, which leaves time for the two lines at the end to store
        // the next level before the scene is loaded.
        StartRoutine(LoadLevel(0.5f));
    }
    RoadManager::setShuffle(1);
    AdvanceLevel(n);
}

// Fades the music channel: each round takes one frame's time off the volume and waits twice that
// time, so the volume falls by roughly half a unit a second and 1.0 takes about two seconds. The
// channel is fetched anew each round, so the fade ends if the sound manager goes.
engine::Routine GameManager::DissolvePlayerSound() {
    for (;;) {
        engine::AudioSource* music = MusicChannel();
        if (!music || music->volume <= 0.0f) co_return;
        const float dt = engine::Time::deltaTime();
        music->volume -= dt;
        co_await engine::WaitForSeconds{dt * 2.0f};
    }
}

// The order matters: the game-over panel sets its offer by whether an ad is loaded, and OnGameOver
// begins by reading whether ContinueBtn is active.
void GameManager::LevelFailed() {
    LogEvent("Level " + std::to_string(CurrentLevelNumber()) + " Failed");
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* shake = camera->GetComponent<ObjectShake>()) shake->Shake();
    isGameRunning = false;
    OpenGameOverPanel();
    StartRoutine(OnGameOver());
    // The condition turns false once a run is going again, so a player who continues within 1.1 s
    // is not given the sting over the new run.
    StartRoutine(SoundManager::StingLater(Sting::GameOver, kGameOverSting, [this] { return !isGameRunning; }));
}

engine::Routine GameManager::OnGameOver() {
    // With no offer on show there is nothing to count down, and the replay and shop buttons are
    // left as they are.
    if (!ContinueBtn || !ContinueBtn->activeSelf()) co_return;
    SetActive(ReplayBtn, false);
    SetActive(ShopBtn, false);
    // The two buttons come back after 2 s, long before the countdown ends, so the offer is seen
    // first but never holds the player up.
    Invoke(kEnableReplayBtn, 2.0f);
    if (CountDown) {
        // The tween holds its own handle and tests it at each step, since the label can be
        // destroyed while the pulse is still going.
        engine::Handle<engine::GameObject> label(CountDown->gameObject());
        engine::Tween::Value(label.get(), 1.0f, 1.2f, 0.5f, [label](float v) {
            if (label) label->transform().setLocalScale({v, v, 1.0f});
        }).PingPong();
    }
    // Shows 10 down to 0, each for a second: eleven waits, so the offer goes away 11 s after the
    // crash, not 10.
    for (int count = 10;;) {
        if (CountDown) CountDown->text = std::to_string(count);
        co_await engine::WaitForSeconds{1.0f};
        if (--count < 0) {
            SetActive(ContinueBtn, false);
            if (ContinueBtn) engine::Tween::Cancel(ContinueBtn.get());
            // The pulse lives on the label: left frozen in the hidden offer, it
            // would fight a new pulse after the next crash of this scene.
            if (CountDown) engine::Tween::Cancel(CountDown->gameObject());
            co_return;
        }
    }
}

void GameManager::enableReplayBtn() {
    SetActive(ReplayBtn, true);
    SetActive(ShopBtn, true);
}

// Takes the run up again in the same scene, so the level and the coins stay as they are.
void GameManager::ContinueGame() {
    CloseGameOverPanel();
    if (camController) {
        engine::Transform& rig = camController->transform();
        engine::Vector3 p = rig.position();
        // Only z comes from ContinuePosition; the rig keeps the x and y it had at the crash.
        p.z = ContinuePosition.z;
        rig.setPosition(p);
    }
    StartGame();
    LogEvent("Game Continue with Ad");
}

void GameManager::On2XCoinsClicked() {
    if (FacebookAds* ads = FacebookAds::instance.get()) ads->ShowRewardedVideo("LevelComplete");
}

// Pays the level's coins a second time, the first payment having come from LevelFinished; with
// levelcoins at 25 the label then reads 50.
void GameManager::On2XCoinsRewarded() {
    if (CoinsManager* wallet = CoinsManager::instance.get()) wallet->AddCoin(levelcoins);
    SetActive(x2Button, false);
    if (CollectedLevelCoins) CollectedLevelCoins->text = "<sprite name=coin> " + std::to_string(2 * levelcoins);
}

void GameManager::ShowAdfor25Coins() {
    LogEvent("Clicked for 25Coins with Ad");
    if (FacebookAds* ads = FacebookAds::instance.get()) ads->ShowRewardedVideo("Default");
}

// ---------------------------------------------------------------------------
// Moving between attempts

engine::Routine GameManager::LoadLevel(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    engine::SceneManager::LoadScene("GameScene");
}

void GameManager::Restart() {
    Click();
    StartRoutine(LoadLevel(0.5f));
}

void GameManager::MovetoNextLevel() { StartRoutine(LoadLevel(0.5f)); }

// Skips on without the popup, the reward or the event of a finished level. The new number is
// stored before the load, since the next scene reads it in Start.
void GameManager::NextLevel() {
    RoadManager::setShuffle(1);
    AdvanceLevel(CurrentLevelNumber());
    StartRoutine(LoadLevel(0.5f));
}

// ---------------------------------------------------------------------------
// Rating, coins, analytics

void GameManager::CheckForRatings() {
    // Runs half a second after the finish, and asks only those who have not pressed the rate
    // button before.
    if (Rated() == 0) OpenRateUsPanel();
}

void GameManager::RateUs() {
    LogEvent("Rateus Clicked");
    Click();
    // Stored before the link is tried, so the player is not asked again even if the store could
    // not be opened.
    setRated(1);
    CloseRateUSPanel();
    OpenLink("market://details?id=" + engine::OsServices::applicationIdentifier(), toast.get());
}

// Writes the same text to both counters. The bonus counter's label is searched for among inactive
// children too, since the counter may still be hidden.
void GameManager::UpdateCoinsCounterText() {
    const std::string text = CoinText(Balance());
    if (BonusCoinCounter)
        if (auto* label = BonusCoinCounter->GetComponentInChildren<engine::Text>(engine::GameObject::Inactive::Include))
            label->text = text;
    if (HomeCoinsText) HomeCoinsText->text = text;
}

void GameManager::OpenCoinCounter() {
    // The balance at opening is the mark GetCollectedCoins counts from: opened at 100 and now at
    // 130, it answers 30. Spending in between lowers the result.
    previousCoins = Balance();
    SetActive(BonusCoinCounter, true);
    UpdateCoinsCounterText();
}

int GameManager::GetCollectedCoins() const { return Balance() - previousCoins; }

void GameManager::LogEvent(std::string_view eventName) {
    engine::Analytics::LogEvent(eventName);
    engine::LogGame("Event Log : " + std::string(eventName));
}

// ---------------------------------------------------------------------------
// Screens

bool GameManager::IsOpen(const engine::Handle<engine::GameObject>& popup) const {
    return popup && Popup::IsOpen(*popup);
}

void GameManager::OpenPopupOn(const engine::Handle<engine::GameObject>& panel) {
    if (panel)
        if (auto* popup = panel->GetComponent<Popup>()) popup->OpenPopup();
}

void GameManager::ClosePopupOn(const engine::Handle<engine::GameObject>& panel) {
    if (panel)
        if (auto* popup = panel->GetComponent<Popup>()) popup->ClosePopup();
}

void GameManager::Trigger(const engine::Handle<engine::GameObject>& object, const std::string& trigger) {
    if (object)
        if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void GameManager::OpenStartPanel() {
    // Settings closed within 0.5 s of opening: the close's delayed switch-off
    // is still to come and would take the menu away for good.
    CancelInvoke(kDisableStartPanel);
    if (Startpanel && !Startpanel->activeSelf()) Startpanel->SetActive(true);
    Trigger(Startpanel, "Open");  // the resting pose at once, also when it was still animating out
}

void GameManager::CloseStartPanel() {
    Trigger(Startpanel, "Close");
    // Switching off waits for the closing animation. Whoever shows the panel again must cancel
    // this call, as OpenStartPanel does.
    Invoke(kDisableStartPanel, 0.5f);
}

void GameManager::DisableStartPanel() { SetActive(Startpanel, false); }

void GameManager::OpenShopPanel() {
    Click();
    CloseAllPanels();
    SetActive(ShopPanel, true);
}

void GameManager::CloseShopPanel() {
    Click();
    SetActive(ShopPanel, false);
}

// Covers the settings popup and the shop only; the rating, tutorial, quit and pause popups are not
// touched.
void GameManager::CloseAllPanels() {
    if (IsOpen(SettingsPanel)) ClosePopupOn(SettingsPanel);
    if (ShopPanel && ShopPanel->activeSelf()) ShopPanel->SetActive(false);
}

void GameManager::OpenSettingsPanel() {
    Click();
    CloseAllPanels();
    CloseStartPanel();
    OpenPopupOn(SettingsPanel);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PrepareNextTrack();  // NEXT TRACK is here
}

void GameManager::CloseSettingsPanel() {
    Click();
    ClosePopupOn(SettingsPanel);
    // Brings back the start panel that OpenSettingsPanel closed; the two must stay a pair, or the
    // player is left without a menu.
    OpenStartPanel();
}

void GameManager::OpenRateUsPanel() { OpenPopupOn(RateusPanel); }

void GameManager::CloseRateUSPanel() {
    // LevelFinished reads this mark before it schedules the question again, so closing the popup
    // by any route, rating included, silences it.
    if (PlayerDataManager* data = PlayerDataManager::Instance.get()) data->RatePopupClosed = true;
    ClosePopupOn(RateusPanel);
}

void GameManager::OpenTutorial() {
    Click();
    OpenPopupOn(TutorialPanel);
}

void GameManager::OpenTutorialBySelf() {
    if (isGameRunning) return;  // Play cancels it; this only guards a run started some other way
    OpenPopupOn(TutorialPanel);
}

void GameManager::CloseTutorial() {
    Click();
    ClosePopupOn(TutorialPanel);
}

void GameManager::OpenQuit() {
    Click();
    OpenPopupOn(QuitPanel);
}

void GameManager::CloseQuit() {
    Click();
    ClosePopupOn(QuitPanel);
}

void GameManager::CloseGame() { engine::OsServices::Quit(); }

void GameManager::OpenGameOverPanel() {
    if (GameOverPanel)
        if (engine::Transform* offer = GameOverPanel->transform().GetChild(0)) {
            // The panel's first child is the offer to continue, so the order of its children
            // matters. It shows only when a skip video is loaded.
            const FacebookAds* ads = FacebookAds::instance.get();
            offer->gameObject()->SetActive(ads && ads->isLoadedSkip);
        }
    Trigger(GamePanel, "Open");
    OpenPopupOn(GameOverPanel);
}

void GameManager::CloseGameOverPanel() { ClosePopupOn(GameOverPanel); }

void GameManager::SetVolume() {
    if (!VolumeSlider) return;
    // The slider is the source here; Start does the reverse and sets the slider from the stored
    // volume.
    SoundManager::setVolume(VolumeSlider->value());
    if (const PlayerDataManager* data = PlayerDataManager::Instance.get())
        engine::LogGame(std::to_string(data->_PlayerData.SoundVolume));
}

void GameManager::ChangeMusic() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayNextMusic();
}

void GameManager::ToggleViberations() {
    if (VibrationManager* vibration = VibrationManager::instance.get()) vibration->ToggleVibration();
}

void GameManager::OpenPrivacyPolicy() {
    Click();
    OpenLink(Settings().privacyPolicyUrl, toast.get());
}

void GameManager::OpenTermsAndCondition() {
    OpenLink("market://details?id=" + engine::OsServices::applicationIdentifier(), toast.get());
}

void GameManager::OnShare() {
    LogEvent("Game Shared");
    engine::OsServices::Share({
        .text = "Download Zestrun ,  It's Awesome.\nPlay With Colors, " + storeURL(),
        .subject = "",
        .mimeType = "text/plain",
        .chooserTitle = "Select sharing app",
    });
}

// ---------------------------------------------------------------------------
// Colour themes

void GameManager::ApplyColors(const ColorRow& row) {
    const int size = static_cast<int>(colors.size());
    const auto pick = [&](float component) -> const engine::Color* {
        // Compared as a float first: a huge component must not reach the cast.
        if (!(component > -1.0f && component < static_cast<float>(size))) {
            engine::LogError("THEME", "palette index " + std::to_string(component) + " is outside the palette of " +
                                          std::to_string(size) + " colours; the theme table was not validated");
            return nullptr;
        }
        return &colors[static_cast<std::size_t>(static_cast<int>(component))];  // toward zero: 2.9 picks entry 2
    };
    if (const auto* c = pick(row.x); c && PlayerMaterial) PlayerMaterial->color = *c;
    if (const auto* c = pick(row.y); c && ObstacleMaterial) ObstacleMaterial->color = *c;
    if (const auto* c = pick(row.z); c && RoadMaterial) RoadMaterial->color = *c;
    if (const auto* c = pick(row.w))
        if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = *c;
    // Last, so that the pictures are asked for after the materials have their new colours.
    if (shopManager) shopManager->RequestThumbnails();  // the car pictures in the new colours, if the shop shows
}

void GameManager::ChooseRandomColors() {
    if (ColorCombinations.empty()) return;
    // The upper end is left out of the draw, so the result is a valid row; the empty table has
    // been turned away above.
    const int r = engine::Random::Range(0, static_cast<int>(ColorCombinations.size()));
    engine::LogGame("index  =  " + std::to_string(r));
    ApplyColors(ColorCombinations[static_cast<std::size_t>(r)]);
}

void GameManager::TestChooseRandomColors() {
    const ColorRow& t = TestColorCombination;
    char text[96];
    // The size given to snprintf cuts an overlong text short, so very large components cannot run
    // past the buffer.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f, %.1f)", t.x, t.y, t.z, t.w);
    engine::LogGame(std::string("random color index") + text);
    ApplyColors(t);
}

}  // namespace zestrun
