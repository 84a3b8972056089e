// The gamepad through SDL's game-controller API, on a virtual controller that
// SDL itself provides (no device is needed): plugging it in opens it, its
// buttons and left stick reach the input system, and plugging it out lets
// go of everything it held.
#include "engine/window/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/system/input.h"
#include "engine/services/services.h"

namespace {

using engine::Input;
using engine::PadButton;

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        gamepad.Close();
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Plugs in a virtual controller: six axes, the standard buttons.
    void PlugIn() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Pump();
    }

    // What the window's event pump does with SDL's events, then one frame's latch.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) gamepad.Handle(e, &input);
        input.BeginFrame();
    }

    engine::Services services;  // the run: the statics read its input system
    engine::Engine run{services.links()};
    engine::InputSystem input;
    engine::Gamepad gamepad;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, ButtonsAndTheStickReachTheGameAndUnpluggingLetsGo) {
    PlugIn();
    struct Press {
        SDL_GameControllerButton sdl;
        PadButton button;
    };
    const Press presses[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                             {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                             {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
                             {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp}};
    for (const Press& p : presses) {
        SCOPED_TRACE(Input::PadButtonName(p.button));
        SDL_JoystickSetVirtualButton(joystick, p.sdl, SDL_PRESSED);
        Pump();
        EXPECT_TRUE(Input::GetPadButtonDown(p.button));
        EXPECT_TRUE(Input::GetPadButton(p.button));
        EXPECT_EQ(Input::GetKeyDown(engine::Key::Escape), p.button == PadButton::B) << "B is the back key";
        Pump();
        EXPECT_FALSE(Input::GetPadButtonDown(p.button)) << "a press is one frame";
        EXPECT_TRUE(Input::GetPadButton(p.button)) << "held while down";
        SDL_JoystickSetVirtualButton(joystick, p.sdl, SDL_RELEASED);
        Pump();
        EXPECT_FALSE(Input::GetPadButton(p.button));
    }

    // The stick: SDL's y grows downward, the game's forward.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Pump();
    EXPECT_NEAR(Input::padStick().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Input::padStick().y, 1.0f, 1e-3f);

    // Plugged out while held: nothing stays pushed.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    Pump();
    ASSERT_TRUE(Input::GetPadButton(PadButton::DpadRight));
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    Pump();
    EXPECT_FALSE(Input::GetPadButton(PadButton::DpadRight));
    EXPECT_EQ(Input::padStick().x, 0.0f);
    EXPECT_EQ(Input::SteerAxis().x, 0.0f);

    // Plugged in again: found again.
    PlugIn();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
}

}  // namespace
