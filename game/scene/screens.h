// The screens of "GameScene": start menu, game panel, progress bar, popups,
// the shop screen, the reward banner and the toast, wired to the game
// controller. Every control is named after its field or its operation, so
// the console can reach it by name.
#pragma once

#include "engine/core/engine.h"

namespace zestrun {

class GameManager;

struct ScreenRefs {
    GameManager* gameManager = nullptr;
    engine::GameObject* player = nullptr;      // the car, for the progress bar and the continue control
    engine::GameObject* startLine = nullptr;
    engine::GameObject* finishLine = nullptr;
};

void BuildScreens(engine::Engine& engine, const ScreenRefs& refs);

}  // namespace zestrun
