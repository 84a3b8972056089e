// Gamepad: the window's game controller, through SDL's game-controller API.
//
// The first controller connected is the one in use; plugging it out lets the
// next one connected take its place (hot-plugging: SDL reports controllers
// present at start-up as connections too). Its buttons and left stick reach
// the input system: A, B, Start and the d-pad as presses and holds, the stick
// as a held position (SDL's y grows downward; the game's grows forward). It
// is also the desktop's vibration motor: a rumble of the controller in use.
// With none connected a vibration is only counted.
#pragma once

#include <SDL.h>

#include "engine/system/vibration.h"

namespace engine {

class InputSystem;

class Gamepad final : public VibrationBackend {
public:
    Gamepad() = default;
    ~Gamepad() override { Close(); }
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Handles a controller event (device, button, axis); false for any other event.
    bool Handle(const SDL_Event& e, InputSystem* input);
    void Close();
    void Vibrate(int milliseconds) override;

private:
    void Open(int deviceIndex);
    void Removed(SDL_JoystickID id, InputSystem* input);
    bool Ours(SDL_JoystickID id) const;

    SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
