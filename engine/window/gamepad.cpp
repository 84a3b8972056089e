/*
 * Feeds one SDL game controller into the input system and rumbles it on request. Handle is the
 * entrance for events: a connection goes to Open, a disconnection to Removed, and button and stick
 * events are forwarded once Ours has matched their instance id to the open controller. The methods
 * share controller_, where null means that no controller is in use; Open fills it only while it is
 * null, and Close sets it back.
 */
#include "engine/window/gamepad.h"

#include <string>

#include "engine/core/log.h"
#include "engine/system/input.h"

namespace engine {
namespace {

// SDL axes run from -32768 to 32767, so full right gives 1.0 and full left about -1.00003, a hair
// beyond -1.
constexpr float kAxisScale = 1.0f / 32767.0f;

bool ButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Gamepad::Handle(const SDL_Event& e, InputSystem* input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL gives a device index in the added event but an instance id in the removed one,
            // which is why Open and Removed take different kinds of number.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button{};
            // True means that this was a controller event, not that it was used, so a press from
            // another controller or an unmapped button returns true as well.
            if (!input || !Ours(e.cbutton.which) || !ButtonOf(e.cbutton.button, button)) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (down) input->QueuePadButton(button);
            input->SetPadButtonHeld(button, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!input || !Ours(e.caxis.which) || !controller_) return true;
            // Movement on either axis sends both, read afresh from the controller, because
            // SetPadStick takes the whole position at once.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const float x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) * kAxisScale;
                const float y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) * kAxisScale;
                input->SetPadStick({x, -y});
            }
            return true;
        default:
            return false;
    }
}

void Gamepad::Open(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_)
        Log("WINDOW", std::string("gamepad ") + SDL_GameControllerName(controller_) + ": steers, presses and rumbles");
}

void Gamepad::Removed(SDL_JoystickID id, InputSystem* input) {
    // This check has to come before Close, since Ours needs the open handle to compare ids.
    if (!Ours(id)) return;
    Log("WINDOW", "the gamepad was unplugged");
    Close();
    if (!input) return;
    // Nothing stays held by a controller that is gone.
    input->SetPadStick({});
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        input->SetPadButtonHeld(static_cast<PadButton>(b), false);
    // Another controller still plugged in takes over.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) Open(i);
}

bool Gamepad::Ours(SDL_JoystickID id) const {
    return controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == id;
}

void Gamepad::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

void Gamepad::Vibrate(int milliseconds) {
    // Both strengths are out of 0xffff: about half for the low-frequency motor and three quarters
    // for the high-frequency one.
    if (controller_) SDL_GameControllerRumble(controller_, 0x7fff, 0xbfff, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
