// "GameScene": the one scene of the game, built anew for every level attempt.
#pragma once

#include <string_view>

#include "engine/core/engine.h"
#include "game/assets/game_assets.h"
#include "game/flow/game_parts.h"
#include "game/player/car_builder.h"
#include "game/scene/managers.h"

namespace zestrun {

class CoinsManager;

inline constexpr std::string_view kGameScene = "GameScene";

// Registers the builder of "GameScene" with the engine; `assets` must
// outlive the engine.
void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets);

// The menus and the rewards show and pay from `wallet`, and it shows every coin taken on the menus' counters.
void WireWallet(CoinsManager& wallet, const GameParts& parts);

// The parts of the game controller read the record and play their sounds through `managers`.
void WireManagers(const Managers& managers, const GameParts& parts);

// The car reports its crash and its finish to the run, through the hooks set here; the car, the rig and the
// finger read the run's flags; the car plays its sounds and vibrates through `managers`. Call it once the menus
// hold their screens (the toast, the pause popup).
void WireCar(const CarRefs& car, const GameParts& parts, const Managers& managers);

}  // namespace zestrun
