// What the game's console verbs need from the application that runs the game.
//
// It sits in the lowest layer of the game so that every layer's verbs can take it; the verbs themselves are
// registered from the top (game/scene/game_verbs.h).
#pragma once

#include <functional>
#include <optional>

#include "engine/core/engine.h"
#include "engine/system/console.h"
#include "engine/system/input.h"

namespace zestrun {

class Autoplay;

struct GameVerbContext {
    std::function<engine::InputSystem*()> input;  // the live input system, null when the game is not running
    std::function<void()> runFrame;               // one frame of the fixed frame time
    std::function<Autoplay*()> autoplay;          // the bot, null when the game is not running
};

// The first T of the live engine's scene (a kept manager, a part of the controller), or null: the console reads
// the run it drives, whatever the last load made.
template <class T>
T* LiveOf() {
    const engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<T>() : nullptr;
}

// A console field reading `read(t)` of the live T; absent when the scene has none.
template <class T, class Read>
engine::ConsoleField LiveField(Read read) {
    return [read]() -> std::optional<nlohmann::ordered_json> {
        T* t = LiveOf<T>();
        if (!t) return std::nullopt;
        return nlohmann::ordered_json(read(*t));
    };
}

}  // namespace zestrun
