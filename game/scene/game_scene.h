// "GameScene": the one scene of the game, built anew for every level attempt.
#pragma once

#include <string_view>

#include "engine/core/engine.h"
#include "game/assets/game_assets.h"

namespace zestrun {

inline constexpr std::string_view kGameScene = "GameScene";

// Registers the builder of "GameScene" with the engine; `assets` must
// outlive the engine.
void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets);

}  // namespace zestrun
