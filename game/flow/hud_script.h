// HudScript: what a run shows at the top of the screen beside the rules' counters.
//
// The level numbers at the two ends of the progress bar (the level being
// played and the next one) and the coin balance, which shows while the car
// runs (the game panel's own counter slides away when play starts) and
// swells whenever coins arrive. It reads the balance once a frame and
// writes the label only when it changed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace engine {
class CanvasGroup;
}

namespace zestrun {

class CoinsManager;
class Progress;
class RunState;

class HudScript final : public engine::Cloneable<HudScript, engine::Behaviour> {
public:
    static constexpr float kFadeSeconds = 0.25f;

    engine::Handle<engine::Text> LevelNow;   // at the bar's start
    engine::Handle<engine::Text> LevelNext;  // at the bar's end
    engine::Handle<engine::Text> Coins;      // the balance during a run
    engine::Handle<engine::Text> LevelLine;  // "Level n" on the game-over card
    engine::Handle<engine::CanvasGroup> CoinsGroup;
    engine::Handle<RunState> run;  // handed by the screens builder, as are the level and the wallet
    engine::Handle<Progress> progress;
    engine::Handle<CoinsManager> wallet;

    void Start() override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace zestrun
