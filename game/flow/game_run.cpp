/*
 * Drives one attempt at a level as a small state machine around run->isGameRunning. Play arms a
 * delayed StartGame, which raises the flag; LevelFinished and LevelFailed lower it, and
 * ContinueGame raises it again after a crash. A pause leaves the flag up and stops the rig
 * instead. Timed sequences are coroutines, so state that must hold during a wait is set before it.
 * An attempt ends by reloading the scene through LoadLevel, and the next one picks up its level
 * from the stored progress.
 */
#include "game/flow/game_run.h"

#include <string>

#include "engine/ads/ad_screen.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/system/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/flow/ad_rewards.h"
#include "game/flow/menus.h"
#include "game/flow/theme_painter.h"
#include "game/player/cam_controller.h"
#include "game/player/event_effects.h"
#include "game/player/object_shake.h"
#include "game/shop/shop_manager.h"
#include "game/state/event_log.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "game/ui/toast_script.h"

namespace zestrun {
namespace {

constexpr engine::DelayedCall<GameRun> kStartGame{"StartGame", &GameRun::StartGame};
// The stings come once the crash and the fanfare have rung out, on the popups they close the run with.
constexpr float kGameOverSting = 1.1f;
constexpr float kLevelCompleteSting = 1.4f;

}  // namespace

// A missing GameRun or run state counts as not driven, while missing menus count as no pause
// popup. The popup has to be tested as well because isGameRunning stays true during a pause.
bool RunIsDriven(const engine::Engine& engine) {
    const GameRun* game = engine.FindObjectOfType<GameRun>();
    return game && game->run && game->run->isGameRunning && !(game->menus && game->menus->PauseOpen());
}

// ---------------------------------------------------------------------------
// Creation, scene start, the per-frame key poll

void GameRun::Awake() {
    // Covers only the links AddGameParts makes. The other handles are tested where they are used.
    ZESTRUN_ASSERT(
        run && progress && menus && themes && rewards,
        "the run is missing a part: build the \"GameManager\" object with AddGameParts (game/flow/game_parts.h)");
    progress->StartAtLevelOne();
}

void GameRun::Start() {
    menus->ShowLevel(progress->CurrentLevelNumber());
    themes->ChooseRandomColors();
    if (menus->VolumeSlider && sound) menus->VolumeSlider->setValue(sound->volume());
    // The new-user mark is cleared as soon as the tutorial is scheduled, not when it opens; Play
    // sets it again if it cancels the offer in time.
    if (progress->NewUser()) {
        menus->OfferTutorialLater();
        progress->setNewUser(false);
    }
    menus->UpdateCoinsCounterText();
    if (shopManager) shopManager->SetPlayer();
    if (sound) {
        sound->SetEnginePitch(0.75f);
        sound->PlayEngineSound(shopManager ? shopManager->PlayerIndex() : 0);
    }
    // Without a data manager ads count as allowed. The draw must then come out below 60 for the
    // interstitial to show.
    const bool adsAllowed = data ? data->_PlayerData.isAdsAllowed : true;
    if (adsAllowed && engine::Random::Range(0, 100) < 60)
        if (ads) ads->ShowInterstitial();
}

void GameRun::Update() {
    using engine::Input;
    using engine::Key;
    // What the data manager has to tell about the saved progress (a full disk, an unreadable record).
    if (data && menus->toast)
        for (const std::string& notice : data->TakeNotices()) menus->toast->showToastAnim(notice);
    if (Input::GetKeyDown(Key::Space)) themes->TestChooseRandomColors();
    // 70 is a multiple of ten, so the next finish takes the bonus branch of LevelFinished.
    if (Input::GetKeyDown(Key::A)) progress->setCurrentLevelNumber(70);
    if (Input::GetKeyDown(Key::Q)) NextLevel();
    // Under a shown ad the back key and the pad's Start are the ad's (see AdScreen).
    const bool adShown = engine::ads::AdScreen::OwnsBackKey();
    if (Input::GetPadButtonDown(engine::PadButton::Start) && !adShown) PauseButton();
    if (Input::GetKeyDown(Key::Escape) && !adShown) BackKey();
}

// The phone's back key: the first that applies, and only that one.
void GameRun::BackKey() {
    // Open panels are tested before the finish and crash popups, so a panel lying over one of
    // those closes first. On the popups themselves the key reloads the scene, and with nothing
    // open it asks about quitting.
    Menus& m = *menus;
    if (m.ShopOpen())
        m.CloseShopPanel();
    else if (m.IsOpen(m.SettingsPanel))
        m.CloseSettingsPanel();
    else if (m.IsOpen(m.RateusPanel))
        m.CloseRateUSPanel();
    else if (m.IsOpen(m.TutorialPanel))
        m.CloseTutorial();
    else if (m.IsOpen(m.QuitPanel))
        m.CloseQuit();
    else if (m.IsOpen(m.LevelCompletedPanel) || m.IsOpen(m.GameOverPanel))
        StartRoutine(LoadLevel(0.5f));
    else
        m.OpenQuit();
}

void GameRun::OnApplicationPause(bool paused) {
    engine::LogGame(std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
    // Coming back to the foreground does nothing: the popup stays until the player continues.
    if (paused) PauseRun();
}

void GameRun::PauseButton() {
    if (menus->PauseOpen())
        ContinueAfterPause();
    else
        PauseRun();
}

void GameRun::SetRigEnabled(bool enabled) {
    if (!ZESTRUN_ASSERT(camController, "the run has no camera rig: the scene builder sets GameRun::camController"))
        return;
    if (auto* rig = camController->GetComponent<CamController>()) rig->setEnabled(enabled);
}

void GameRun::PauseRun() {
    // Before play starts and after a finish or crash there is nothing to pause, so going to the
    // background then opens no popup.
    if (!run->isGameRunning) return;
    menus->UpdateCoinsCounterTextLater(1.0f);
    SetRigEnabled(false);
    menus->OpenPause();
    run->isPaused = true;
}

void GameRun::ContinueAfterPause() {
    run->isPaused = false;
    menus->ClosePause();
    SetRigEnabled(true);
}

// ---------------------------------------------------------------------------
// Play, the finish, the crash, continuing

void GameRun::Play() {
    LogEvent("Play Button Clicked");
    // The tutorial never covers a running game: a new player who plays before
    // it opened by itself is still new, and is offered it at the next scene start.
    if (menus->CancelTutorialOffer()) progress->setNewUser(true);
    if (sound) {
        sound->SetEnginePitch(1.0f);
        sound->PlayButtonClick();
    }
    menus->CloseStartPanel();
    // Layout mode 2 opens the coin counter once: it is set back to 1 here.
    if (progress->Shuffle() == 2) {
        menus->OpenCoinCounter();
        progress->setShuffle(1);
    }
    menus->TriggerGamePanel("Close");
    // Until this fires isGameRunning is still false, so a pause request in these 0.6 seconds is
    // ignored.
    Invoke(kStartGame, 0.6f);
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* animator = camera->GetComponent<engine::Animator>()) animator->SetTrigger("Play");
}

void GameRun::StartGame() {
    run->isGameRunning = true;
    menus->HideTapToPlay();
    ShowRunStart(menus->BonusCoinCounter && menus->BonusCoinCounter->activeSelf());
}

void GameRun::StopGame() { run->isGameRunning = false; }

engine::Routine GameRun::LevelFinished() {
    // Read once before any wait, so the event, the reward test and the advance all refer to the
    // same level.
    const int n = progress->CurrentLevelNumber();
    LogEvent("Level " + std::to_string(n) + " Completed");
    // Levels 5, 15, 25 and so on ask for a rating, unless that popup was already closed for good.
    if (n % 10 == 5 && data && !data->RatePopupClosed) menus->CheckForRatingsLater(0.5f);
    run->isGameRunning = false;
    StartRoutine(DissolvePlayerSound());
    // Level 13 gets the popup and the reward; level 20 is a bonus level and reloads by itself.
    if (n % 10 != 0) {
        rewards->OfferDouble();
        co_await engine::WaitForSeconds{0.5f};
        menus->OpenLevelCompleted();
        if (sound) StartRoutine(sound->StingLater(Sting::LevelComplete, kLevelCompleteSting, nullptr));
    } else {
        // A bonus level pays only the coins on its road: no popup, no reward.
        co_await engine::WaitForSeconds{2.7f};
        // LoadLevel waits half a second before loading, and nothing below waits, so the next level
        // is stored before the scene goes away.
        StartRoutine(LoadLevel(0.5f));
    }
    // Created after the last wait, so the grouped change is never held open across frames.
    const RecordChange change(data.get());  // the reward, the layout mode and the next level: stored together
    if (n % 10 != 0) rewards->PayLevelReward();
    progress->setShuffle(1);
    progress->AdvanceLevel(n);
}

engine::Routine GameRun::DissolvePlayerSound() {
    for (;;) {
        // Looked up again on each pass, since the sound manager may be gone after a wait.
        engine::AudioSource* music = sound ? sound->musicSource.get() : nullptr;
        if (!music || music->volume <= 0.0f) co_return;
        const float dt = engine::Time::deltaTime();
        // Each step lowers the volume by dt and then waits twice dt, so the fade takes about two
        // seconds from full volume at any frame rate: with dt 0.02, 50 steps of 0.04 seconds.
        music->volume -= dt;
        co_await engine::WaitForSeconds{dt * 2.0f};
    }
}

void GameRun::LevelFailed() {
    LogEvent("Level " + std::to_string(progress->CurrentLevelNumber()) + " Failed");
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* shake = camera->GetComponent<ObjectShake>()) shake->Shake();
    run->isGameRunning = false;
    // Opened before OnGameOver starts, because that routine looks at whether the continue button
    // is active.
    menus->OpenGameOverPanel();
    StartRoutine(OnGameOver());
    // The condition turns false once StartGame has run again, as when the player continues within
    // the delay.
    if (sound)
        StartRoutine(
            sound->StingLater(Sting::GameOver, kGameOverSting, [this] { return !run || !run->isGameRunning; }));
}

engine::Routine GameRun::OnGameOver() {
    const engine::Handle<engine::GameObject> continueBtn = menus->ContinueBtn;
    const engine::Handle<engine::Text> countDown = menus->CountDown;
    // With no continue offer there is no countdown, and the replay and shop buttons are left as
    // they are.
    if (!continueBtn || !continueBtn->activeSelf()) co_return;
    if (menus->ReplayBtn) menus->ReplayBtn->SetActive(false);
    if (menus->ShopBtn) menus->ShopBtn->SetActive(false);
    menus->EnableReplayLater(2.0f);
    if (countDown) {
        // The tween captures a handle, not a pointer, so it can tell when the label no longer
        // exists.
        engine::Handle<engine::GameObject> label(countDown->gameObject());
        engine::Tween::Value(label.get(), 1.0f, 1.2f, 0.5f, [label](float v) {
            if (label) label->transform().setLocalScale({v, v, 1.0f});
        }).PingPong();
    }
    // Shows 10 down to 0, one second each, so the offer stands for eleven seconds and is hidden
    // when the count reaches -1.
    for (int count = 10;;) {
        if (countDown) countDown->text = std::to_string(count);
        co_await engine::WaitForSeconds{1.0f};
        if (--count < 0) {
            if (continueBtn) {
                continueBtn->SetActive(false);
                engine::Tween::Cancel(continueBtn.get());
            }
            // The pulse lives on the label: left frozen in the hidden offer, it
            // would fight a new pulse after the next crash of this scene.
            if (countDown) engine::Tween::Cancel(countDown->gameObject());
            co_return;
        }
    }
}

void GameRun::ContinueGame() {
    menus->CloseGameOverPanel();
    if (ZESTRUN_ASSERT(camController, "the run has no camera rig: the scene builder sets GameRun::camController")) {
        engine::Transform& rig = camController->transform();
        engine::Vector3 p = rig.position();
        // Only z moves to the last continue point; the rig keeps its x and y. This comes before
        // StartGame so that driving resumes from the new place.
        p.z = run->ContinuePosition.z;
        rig.setPosition(p);
    }
    StartGame();
    LogEvent("Game Continue with Ad");
}

// ---------------------------------------------------------------------------
// Moving between attempts

engine::Routine GameRun::LoadLevel(float seconds) {
    // Real time, so the wait does not depend on the time scale.
    co_await engine::WaitForSecondsRealtime{seconds};
    engine::SceneManager::LoadScene("GameScene");
}

// Leaves the stored level alone, so after a crash the same level loads again.
void GameRun::Restart() {
    if (sound) sound->PlayButtonClick();
    StartRoutine(LoadLevel(0.5f));
}

// Does not advance the level itself: LevelFinished has already stored the next one.
void GameRun::MovetoNextLevel() { StartRoutine(LoadLevel(0.5f)); }

// Advances the level on its own, without a finish. Called after LevelFinished it would skip one: a
// finish on 12 stores 13, and this would make it 14.
void GameRun::NextLevel() {
    progress->setShuffle(1);
    progress->AdvanceLevel(progress->CurrentLevelNumber());
    StartRoutine(LoadLevel(0.5f));
}

}  // namespace zestrun
