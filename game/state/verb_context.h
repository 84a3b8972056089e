// What the game's console verbs need from the application that runs the game.
//
// It sits in the lowest layer of the game so that every layer's verbs can take it; the verbs themselves are
// registered from the top (game/scene/game_verbs.h).
#pragma once

#include <functional>

#include "engine/system/input.h"

namespace zestrun {

class Autoplay;

struct GameVerbContext {
    std::function<engine::InputSystem*()> input;  // the live input system, null when the game is not running
    std::function<void()> runFrame;               // one frame of the fixed frame time
    std::function<Autoplay*()> autoplay;          // the bot, null when the game is not running
};

}  // namespace zestrun
