// Autoplay: a bot that plays the game as a good player would.
//
// It sees the scene as a player sees the screen (where the car, the
// obstacles of the other colour and the coins are) and acts only through
// the same input a finger gives: taps on the controls' centres and a
// press-drag-release of the primary pointer to steer. It never moves the
// car itself. It runs as an engine system at the start of each frame and
// queues its pointer events for the next frame, as a hand would.
//
// Modes: On plays on and on (play, drive, then the popups' controls); Run
// plays one run and stops acting when it ends, leaving the popup open;
// Crash plays one run steering into the nearest obstacle that ends it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/system/input.h"

namespace zestrun {

class GameRun;

enum class AutoplayMode { Off, On, Run, Crash };

struct RunResult {
    int level = 0;
    bool finished = false;  // crossed the finish; false: crashed
    int coins = 0;          // coins collected on the road during the run
    double seconds = 0.0;   // game time from play to the end of the run
};

class Autoplay final : public engine::EngineSystem {
public:
    Autoplay(engine::Engine& engine, engine::InputSystem& input);
    ~Autoplay() override;

    void setMode(AutoplayMode mode);
    AutoplayMode mode() const { return mode_; }
    bool acting() const { return mode_ != AutoplayMode::Off && !done_; }

    // Called with each run's result as the run ends.
    std::function<void(const RunResult&)> onRunEnded;

    void BeginFrame() override;

private:
    enum class Phase { Menu, Driving, Ended };

    bool TapIfReady(const std::string& control);
    void Steer();
    float ChooseLane(float carX, float carZ, float* nearestCrashX);
    void EndRun(bool finished);
    void ReleasePointer();

    engine::Engine& engine_;
    engine::InputSystem& input_;
    AutoplayMode mode_ = AutoplayMode::Off;
    Phase phase_ = Phase::Menu;
    bool done_ = false;         // Run and Crash stop acting after one run
    bool pointerDown_ = false;  // the bot's finger is on the screen
    std::string tapping_;       // a control pressed last frame, released this frame
    double runStart_ = 0.0;     // game time when the run began
    int coinsAtStart_ = 0;
    int levelAtStart_ = 0;
    engine::Handle<GameRun> playTappedOn_;  // the scene's run whose Play the bot pressed
    int waitFrames_ = 0;                    // a short pause between actions, as a hand has
    struct Footprints;                      // what it has seen of the obstacles, by object
    std::unique_ptr<Footprints> footprints_;
};

}  // namespace zestrun
