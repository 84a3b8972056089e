/*
 * Fills the level labels and the coin balance, and fades the balance in and out with the run.
 * Start checks the wiring, writes the level once and hides the coin group. Update then works each
 * frame from the wallet and the run state.
 */
#include "game/flow/hud_script.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/state/coins_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"

namespace zestrun {

void HudScript::Start() {
    if (!ZESTRUN_ASSERT(run && progress && wallet,
                        "the HUD is not wired: BuildScreens (game/scene/screens.h) hands it "
                        "the run state, the progress and the wallet")) {
        // Update uses run and wallet unchecked, so it must not run without them.
        setEnabled(false);
        return;
    }
    const int level = progress->CurrentLevelNumber();
    if (LevelNow) LevelNow->text = std::to_string(level);
    if (LevelNext) LevelNext->text = std::to_string(level < INT_MAX ? level + 1 : level);  // the level saturates
    if (LevelLine) LevelLine->text = "Level " + std::to_string(level);
    if (CoinsGroup) CoinsGroup->alpha = 0.0f;
}

void HudScript::Update() {
    const int balance = wallet->GetAvailableCoins();
    // shown_ starts at -1, so a first balance of 0 is still written.
    if (balance != shown_ && Coins) {
        Coins->text = "<sprite name=coin>" + std::to_string(balance);
        shown_ = balance;
    }
    if (!CoinsGroup) return;
    const float target = run->isGameRunning ? 1.0f : 0.0f;
    // The largest change of alpha in one frame: at 0.05 s a frame it is 0.2, so a full fade takes
    // five frames.
    const float step = engine::Time::unscaledDeltaTime() / kFadeSeconds;
    CoinsGroup->alpha += std::clamp(target - CoinsGroup->alpha, -step, step);
}

}  // namespace zestrun
