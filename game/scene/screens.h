// The screens of "GameScene": start menu, game panel, progress bar, popups,
// the shop screen, the reward banner and the toast, wired to the parts of the
// game controller (game/flow/game_parts.h). Every control is named after its field or its operation, so
// the console can reach it by name.
#pragma once

#include "engine/core/engine.h"
#include "game/flow/game_parts.h"
#include "game/scene/managers.h"

namespace zestrun {

class CoinsManager;

struct ScreenRefs {
    GameParts parts;                       // the menus get every screen; the controls reach every part
    Managers managers;                     // the sound and vibration settings, the volume in the record
    CoinsManager* wallet = nullptr;        // the balance the counters show
    engine::GameObject* player = nullptr;  // the car, for the progress bar and the continue control
    engine::GameObject* startLine = nullptr;
    engine::GameObject* finishLine = nullptr;
};

void BuildScreens(engine::Engine& engine, const ScreenRefs& refs);

}  // namespace zestrun
