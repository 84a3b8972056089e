// GameManager: the hub of one level attempt.
//
// One controller lives from one load of "GameScene" to the next. It runs the
// scene start (texts, colour theme, volume slider, tutorial, the chosen car,
// the engine sound, maybe an interstitial), starts play from the start menu,
// runs the level-completed and crash sequences the car reports, lets the
// player continue after a crash with a rewarded video, reloads the scene for
// the next attempt, reacts to the back key, the debug keys and the
// application going to the background, and records analytics events. The
// screens it opens and closes are its operations too; the controls of the
// scene are bound to them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "game/assets/color_themes.h"

namespace engine {
class Slider;
class Text;
class Button;
}  // namespace engine

namespace zestrun {

class Popup;
class ToastScript;
class ShopManager;

class GameManager final : public engine::Cloneable<GameManager, engine::Behaviour> {
public:
    static engine::Handle<GameManager> instance;  // the controller of the current scene

    // Tuning.
    float Speed = 10.0f;  // forward speed of the level; the road builder may overwrite it at scene start

    // Run state.
    bool isGameRunning = false;           // the car steers and moves, the rig drives, the finish counts
    bool isPaused = false;                // the PAUSED popup shows: nothing drives until ContinueAfterPause
    bool isGameover = false;              // the car crashed in this scene; never cleared
    engine::Vector3 ContinuePosition{};   // the last continue point passed; only z is used
    int previousCoins = 0;                // the balance when the bonus coin counter opened

    // Scene references.
    engine::Handle<ToastScript> toast;
    engine::Handle<engine::GameObject> camController;  // the camera rig
    engine::Handle<ShopManager> shopManager;
    engine::Handle<engine::GameObject> Startpanel;
    engine::Handle<engine::GameObject> TapToPlayPanel;
    engine::Handle<engine::GameObject> GamePanel;
    engine::Handle<engine::GameObject> LevelCompletedPanel;
    engine::Handle<engine::Text> LevelCompleteTitle;
    engine::Handle<engine::Text> CollectedLevelCoins;
    engine::Handle<engine::GameObject> x2Button;
    engine::Handle<engine::GameObject> GameOverPanel;
    engine::Handle<engine::GameObject> ContinueBtn;
    engine::Handle<engine::GameObject> ReplayBtn;
    engine::Handle<engine::GameObject> ShopBtn;
    engine::Handle<engine::Text> CountDown;
    engine::Handle<engine::GameObject> RateusPanel;
    engine::Handle<engine::GameObject> ShopPanel;
    engine::Handle<engine::GameObject> SettingsPanel;
    engine::Handle<engine::GameObject> TutorialPanel;
    engine::Handle<engine::GameObject> QuitPanel;
    engine::Handle<Popup> PausePanel;
    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::GameObject> BonusCoinCounter;  // its text is on the object or a child
    engine::Handle<engine::Text> HomeCoinsText;
    engine::Handle<engine::GameObject> AfterRewardedImage;  // the reward banner
    engine::Handle<engine::Slider> VolumeSlider;

    // Colour themes.
    std::vector<engine::Color> colors;        // the palette
    std::vector<ColorRow> ColorCombinations;  // the themes
    ColorRow TestColorCombination{};          // the theme of the debug key
    engine::MaterialRef PlayerMaterial;
    engine::MaterialRef ObstacleMaterial;
    engine::MaterialRef RoadMaterial;

    // Stored properties: every read and write goes to the key-value store.
    int CurrentLevelNumber() const;
    void setCurrentLevelNumber(int level);
    void AdvanceLevel(int from);  // the level after `from`, saturating at the largest int
    static bool isAdsAllowed();
    static std::string storeURL();

    // Engine callbacks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void PauseButton();  // the gamepad's Start: pauses a run, or continues a paused one

    // Called by the car, the ad controllers and the coins.
    engine::Routine LevelFinished();
    void LevelFailed();
    void ContinueGame();
    void On2XCoinsRewarded();
    void UpdateCoinsCounterText();
    int GetCollectedCoins() const;
    static void LogEvent(std::string_view eventName);
    void TurnOnLight() {}
    void TurnOffLight() {}

    // Controls of the screen.
    void Play();
    void Restart();
    void MovetoNextLevel();
    void NextLevel();
    void On2XCoinsClicked();
    void ShowAdfor25Coins();
    void RateUs();
    void ContinueAfterPause();
    void StartGame();
    void StopGame();

    // Screens.
    void CloseStartPanel();
    void OpenShopPanel();
    void CloseShopPanel();
    void CloseAllPanels();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    void OpenRateUsPanel();
    void CloseRateUSPanel();
    void OpenTutorial();
    void CloseTutorial();
    void OpenQuit();
    void CloseQuit();
    void CloseGame();
    void OpenGameOverPanel();
    void CloseGameOverPanel();
    void SetVolume();
    void ChangeMusic();
    void ToggleViberations();
    void OpenPrivacyPolicy();
    void OpenTermsAndCondition();
    void OnShare();

    // Settings the scene copies in from assets/settings.json.
    static void Configure(std::string storeWebBase, std::string privacyPolicyUrl);

    // Delayed-call targets (by name).
    void DisableStartPanel();
    void enableReplayBtn();
    void CheckForRatings();
    void OpenTutorialBySelf();  // the tutorial for a new player: no click sound

private:
    int Rated() const;
    void setRated(int value);
    static bool NewUser();
    static void setNewUser(bool value);

    engine::Routine DissolvePlayerSound();
    engine::Routine OnGameOver();
    engine::Routine LoadLevel(float seconds);

    void PauseRun();  // the pause popup over a run, the rig stopped
    void OpenStartPanel();
    void OpenCoinCounter();
    void ChooseRandomColors();
    void TestChooseRandomColors();
    void ApplyColors(const ColorRow& row);
    bool IsOpen(const engine::Handle<engine::GameObject>& popup) const;
    void OpenPopupOn(const engine::Handle<engine::GameObject>& panel);
    void ClosePopupOn(const engine::Handle<engine::GameObject>& panel);
    void Trigger(const engine::Handle<engine::GameObject>& object, const std::string& trigger);

    int levelcoins = 25;  // the level reward, always 25
};

}  // namespace zestrun
