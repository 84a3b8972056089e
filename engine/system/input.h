// Input: the primary pointer, the few keys the game reads, and a gamepad.
//
// The platform (the window's event loop, or the headless console) feeds
// events between frames; at the start of each frame the input system
// latches them, so every phase of the frame sees the same state: a key or a
// press that happened since the last frame reads as "down this frame".
// Pointer positions are screen pixels from the top-left corner.
//
// Latching rules, per frame (the frame whose BeginFrame latched the event):
//   - GetKeyDown(k): k was queued since the previous frame; false again in
//     the next frame, so a key queued once is down for exactly one frame.
//   - GetMouseButtonDown: the pointer went down; GetMouseButton is true from
//     that frame on while it is held.
//   - GetMouseButtonUp: the pointer went up; GetMouseButton is false in that
//     frame.
//   - At most one pointer transition per frame: a down and an up queued
//     between the same two frames give "down (and held)" in the next frame
//     and "up" in the one after, so a quick tap is never lost. Moves queued
//     before the deferred event apply at once; the rest wait with it.
//   - A down while held, or an up while released, only moves the pointer.
//   - Read during a fixed step, GetMouseButtonDown and GetMouseButtonUp say
//     whether the pointer went down, or up, since the previous fixed step: a
//     frame may have no fixed step (at 60 frames a second one in six has
//     none, at 144 most), and a press read only in fixed steps would
//     otherwise be lost with it.
// Events queued during a frame are latched by the next one.
//
// Held keys and gamepad buttons: a key that is held (SetKeyHeld, from the
// window's key-down and key-up, or the console's `hold`) reads GetKey from
// the frame that latched the hold until the frame that latched the let-go.
// The gamepad's left stick is a position held until changed (X right, Y
// forward, each -1 to 1). A button's press reads GetPadButtonDown for one
// frame; the B button is the phone's back key too (it queues Escape).
//
// SteerAxis is what the car's virtual finger follows: the arrow keys, the
// d-pad and the stick (outside its dead zone) added up, each axis -1 to 1.
//
// The statics read the one live InputSystem of the current engine's run (the
// most recently made one still alive, listed in the run's InputState, which
// its Services own); with none, every query reads false or zero. A system
// joins the run whose engine is current when it is made, and that run's
// services must outlive it; made with no engine or services, it feeds no
// statics (its own queries still work).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

enum class Key : std::uint8_t { Escape, Space, A, Q, F3, F12, Left, Right, Up, Down, Enter, Tab, BackTab, Count };

// The gamepad's buttons the game reads (SDL's game-controller layout).
enum class PadButton : std::uint8_t { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

struct Input {
    static bool GetKeyDown(Key key);                 // pressed since the previous frame
    static bool GetKey(Key key);                     // held in this frame
    static bool GetPadButtonDown(PadButton button);  // pressed since the previous frame
    static bool GetPadButton(PadButton button);      // held in this frame
    static Vector2 padStick();                       // the left stick as latched, dead zone not applied
    static Vector2 SteerAxis();                      // keys, d-pad and stick: x across, y along, each -1 to 1
    static bool GetMouseButtonDown();                // the primary pointer went down this frame
    static bool GetMouseButton();                    // the primary pointer is held
    static bool GetMouseButtonUp();                  // the primary pointer went up this frame
    static Vector2 mousePosition();                  // pixels, origin top-left

    // The interface takes a press that lands on a modal screen (a prompt that
    // must take every tap): from its down frame until the frame after its up,
    // the three button queries above read the pointer as up, so the game
    // beneath never sees it. The interface itself reads the raw state.
    static void CapturePointer();
    static bool pointerCaptured();
    struct PointerState {
        bool down = false;  // went down this frame
        bool held = false;
        bool up = false;  // went up this frame
        Vector2 position;
    };
    static PointerState RawPointer();
    // A setting of the run (default true) that the window's event pump obeys:
    // when false, fingers after the first one are ignored.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Names at the console's boundary: "Escape", "Space", "A", "Q", "F3", "F12",
    // "Left", "Right", "Up", "Down", "Enter", "Tab", "BackTab" (Shift+Tab).
    static std::string_view KeyName(Key key);                  // "" for Key::Count
    static bool KeyFromName(std::string_view name, Key& out);  // case-insensitive
    // "A", "B", "Start", "DpadLeft", "DpadRight", "DpadUp", "DpadDown".
    static std::string_view PadButtonName(PadButton button);               // "" for PadButton::Count
    static bool PadButtonFromName(std::string_view name, PadButton& out);  // case-insensitive

    static constexpr float kStickDeadZone = 0.25f;  // stick travel that steers nothing (a worn stick rests off centre)
};

class InputSystem;

// One run's input: its live systems and its settings, owned by the run's Services.
struct InputState {
    std::vector<InputSystem*> live;  // oldest first; the statics read the newest, so systems may go in any order
    bool multiTouch = true;
};

// The platform's side: events queued between frames, latched at BeginFrame.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The live system the statics read (null with none): where game code that acts
    // as a hand (the car's virtual finger) queues its events.
    static InputSystem* current();

    void QueueKey(Key key);
    void SetKeyHeld(Key key, bool held);    // latched at the next BeginFrame
    void QueuePadButton(PadButton button);  // a press; B queues Escape as well
    void SetPadButtonHeld(PadButton button, bool held);
    void SetPadStick(Vector2 stick);  // clamped to [-1, 1] per axis; NaN reads as 0
    // Takes back a key queued since the previous frame, so the game never sees
    // it (an overlay of the window answered it). True when one was queued.
    bool TakeQueuedKey(Key key);
    void QueuePointerDown(Vector2 screenPixels);
    void QueuePointerMove(Vector2 screenPixels);
    void QueuePointerUp(Vector2 screenPixels);

    void BeginFrame() override;

    // The latched state of the current frame (what the statics read).
    bool keyDown(Key key) const;
    bool keyHeld(Key key) const;
    bool padButtonDown(PadButton button) const;
    bool padButtonHeld(PadButton button) const;
    Vector2 padStick() const { return latchedStick_; }
    void FixedStep(float seconds) override;  // after the behaviours' step: their transitions are taken

    bool pointerDown() const { return downThisFrame_; }
    // The transitions a fixed step sees: those since the previous fixed step.
    bool pointerDownForFixedStep() const { return downSinceFixedStep_; }
    bool pointerUpForFixedStep() const { return upSinceFixedStep_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return upThisFrame_; }
    Vector2 pointerPosition() const { return position_; }
    std::size_t queuedPointerEvents() const { return pointerQueue_.size(); }  // waiting for a frame
    bool pointerCaptured() const { return captured_; }
    void CapturePointer() { captured_ = held_ || upThisFrame_; }  // only a press in progress can be taken

private:
    enum class PointerKind : std::uint8_t { Down, Move, Up };
    struct PointerEvent {
        PointerKind kind = PointerKind::Move;
        Vector2 position;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kPadCount = static_cast<std::size_t>(PadButton::Count);

    std::array<bool, kKeyCount> queuedKeys_{};   // since the previous BeginFrame
    std::array<bool, kKeyCount> latchedKeys_{};  // down in the current frame
    std::array<bool, kKeyCount> heldKeys_{};     // as the platform last said
    std::array<bool, kKeyCount> latchedHeld_{};  // held in the current frame
    std::array<bool, kPadCount> queuedPad_{};
    std::array<bool, kPadCount> latchedPad_{};
    std::array<bool, kPadCount> heldPad_{};
    std::array<bool, kPadCount> latchedPadHeld_{};
    Vector2 stick_;                           // as the platform last said
    Vector2 latchedStick_;                    // in the current frame
    std::vector<PointerEvent> pointerQueue_;  // in arrival order; consecutive moves merged
    Vector2 position_;                        // latched pointer position
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool captured_ = false;  // the interface took the current press
    bool downSinceFixedStep_ = false;
    bool upSinceFixedStep_ = false;
    InputState* state_ = nullptr;  // the run this system feeds, null for none
};

}  // namespace engine
