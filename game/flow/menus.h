// Menus: every screen of "GameScene" and every operation that opens or closes one.
//
// One per scene load, on the "GameManager" object. The screens builder (game/scene/screens.h) fills the handles;
// the controls of the screens are bound to the operations here, to the run's (game_run.h), the links'
// (links.h) and the rewards' (ad_rewards.h). A panel that is a popup opens and closes through its Popup; the
// start menu and the game panel move by their animators' "Open" and "Close" triggers.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace zestrun {

class CoinsManager;
class FacebookAds;
class Popup;
class PlayerDataManager;
class Progress;
class RunState;
class SoundManager;
class ToastScript;

class Menus final : public engine::Cloneable<Menus, engine::Behaviour> {
public:
    // The screens, filled by the screens builder.
    engine::Handle<ToastScript> toast;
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

    // What the menus read, handed by the scene builder.
    engine::Handle<RunState> run;
    engine::Handle<Progress> progress;
    engine::Handle<CoinsManager> wallet;
    engine::Handle<FacebookAds> ads;         // whether the continue video is there
    engine::Handle<PlayerDataManager> data;  // the record: the rate-us popup closed in this run
    engine::Handle<SoundManager> sound;      // the clicks, the next track made ahead

    // Scene start.
    void ShowLevel(int level);   // the level's number on the start menu and the level-complete title
    void OfferTutorialLater();   // a new player's tutorial opens by itself in 2 s
    bool CancelTutorialOffer();  // true when the tutorial was still to open by itself

    // The start menu, the shop, the settings.
    void OpenStartPanel();
    void CloseStartPanel();
    void DisableStartPanel();  // as the delayed call "DisableStartPanel"
    void OpenShopPanel();
    void CloseShopPanel();
    void CloseAllPanels();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    bool ShopOpen() const;

    // The popups.
    void OpenRateUsPanel();
    void CloseRateUSPanel();
    void CheckForRatings();  // the rating popup, unless the player rated; as the delayed call "CheckForRatings"
    void CheckForRatingsLater(float seconds);
    void OpenTutorial();
    void OpenTutorialBySelf();  // the tutorial for a new player: no click sound
    void CloseTutorial();
    void OpenQuit();
    void CloseQuit();
    void CloseGame();
    void OpenGameOverPanel();
    void CloseGameOverPanel();
    void OpenLevelCompleted();
    void OpenPause();
    void ClosePause();
    bool PauseOpen() const;
    void enableReplayBtn();  // as the delayed call "enableReplayBtn"
    void EnableReplayLater(float seconds);
    bool IsOpen(const engine::Handle<engine::GameObject>& popup) const;

    // The game panel, the coin counters, the banners.
    void TriggerGamePanel(const std::string& trigger);
    void HideTapToPlay();
    void OpenCoinCounter();         // the bonus level's counter, counting from the balance now
    void UpdateCoinsCounterText();  // the balance on the counters; also as the delayed call "UpdateCoinsCounterText"
    void UpdateCoinsCounterTextLater(float seconds);
    int GetCollectedCoins() const;                   // coins taken since the bonus counter opened
    void ShowBonusBanner();                          // at the finish of a bonus level: the coins taken on the banner
    void ShowRewardBanner(const std::string& text);  // the reward banner with `text`, played

private:
    void OpenPopupOn(const engine::Handle<engine::GameObject>& panel);
    void ClosePopupOn(const engine::Handle<engine::GameObject>& panel);
    void Trigger(const engine::Handle<engine::GameObject>& object, const std::string& trigger);
    int Balance() const;
};

}  // namespace zestrun
