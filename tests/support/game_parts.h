// The game controller's parts (game/flow/game_parts.h) as the tests reach them.
#pragma once

#include "engine/core/engine.h"
#include "game/flow/ad_rewards.h"
#include "game/flow/game_parts.h"
#include "game/flow/game_run.h"
#include "game/flow/links.h"
#include "game/flow/menus.h"
#include "game/flow/theme_painter.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "support/live.h"

namespace zestrun {

// A "GameManager" object with every part, as the scene builder makes it, for a test's own scene.
inline GameParts MakeGameManager(engine::Engine& e) { return AddGameParts(*e.CreateObject("GameManager")); }

}  // namespace zestrun
