// The game's console verbs, each subsystem's from its own file.
#pragma once

#include <functional>

#include "engine/system/console.h"
#include "engine/system/input.h"

namespace zestrun {

class Autoplay;

// What the verbs need from the application that runs the game.
struct GameVerbContext {
    std::function<engine::InputSystem*()> input;  // the live input system, null when the game is not running
    std::function<void()> runFrame;               // one frame of the fixed frame time
    std::function<Autoplay*()> autoplay;          // the bot, null when the game is not running
};

void AddGameVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
