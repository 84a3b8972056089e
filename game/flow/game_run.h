// GameRun: one level attempt, from the scene start to the next load of "GameScene".
//
// It runs the scene start (texts, colour theme, volume slider, tutorial, the chosen car, the engine sound, maybe
// an interstitial), starts play from the start menu, runs the finish and the crash the car reports (through the
// hooks the scene builder gives the car), lets the player continue after a crash with a rewarded video, pauses and
// continues, reloads the scene for the next attempt, and reacts to the back key, the debug keys and the
// application going to the background. What it does to the screens it asks of the menus (menus.h).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace zestrun {

class AdRewards;
class FacebookAds;
class Menus;
class PlayerDataManager;
class Progress;
class RunState;
class ShopManager;
class SoundManager;
class ThemePainter;

// True while a run of `engine`'s scene is driven: the running flag is up and the pause popup is not open.
bool RunIsDriven(const engine::Engine& engine);

class GameRun final : public engine::Cloneable<GameRun, engine::Behaviour> {
public:
    // What the run works with, handed by the scene builder.
    engine::Handle<RunState> run;
    engine::Handle<Progress> progress;
    engine::Handle<Menus> menus;
    engine::Handle<ThemePainter> themes;
    engine::Handle<AdRewards> rewards;
    engine::Handle<ShopManager> shopManager;
    engine::Handle<engine::GameObject> camController;  // the camera rig
    engine::Handle<FacebookAds> ads;                   // the interstitial of the scene start
    engine::Handle<PlayerDataManager> data;            // the record: ads allowed, the notices about saving
    engine::Handle<SoundManager> sound;                // the engine loop, the clicks, the stings

    // Engine callbacks.
    void Awake() override;
    void Start() override;
    void Update() override;  // the back key, the pad's Start and the debug keys
    void OnApplicationPause(bool paused) override;
    void PauseButton();  // the gamepad's Start: pauses a run, or continues a paused one

    // What the car reports, through the hooks the scene builder sets on it.
    engine::Routine LevelFinished();  // hosted by the car: it lives as long as the car's behaviour
    void LevelFailed();

    // Controls of the screens.
    void Play();
    void Restart();
    void MovetoNextLevel();
    void NextLevel();
    void ContinueAfterPause();
    void ContinueGame();  // the continue video was watched
    void StartGame();     // as the delayed call "StartGame"
    void StopGame();

private:
    engine::Routine DissolvePlayerSound();
    engine::Routine OnGameOver();
    engine::Routine LoadLevel(float seconds);
    void PauseRun();  // the pause popup over a run, the rig stopped
    void BackKey();
    void SetRigEnabled(bool enabled);
};

}  // namespace zestrun
