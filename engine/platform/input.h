// Input: the primary pointer and the few keys the game reads.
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
// The statics read the one live InputSystem (the most recently made one
// still alive); with none, every query reads false or zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

enum class Key : std::uint8_t { Escape, Space, A, Q, F3, F12, Count };

struct Input {
    static bool GetKeyDown(Key key);   // pressed since the previous frame
    static bool GetMouseButtonDown();  // the primary pointer went down this frame
    static bool GetMouseButton();      // the primary pointer is held
    static bool GetMouseButtonUp();    // the primary pointer went up this frame
    static Vector2 mousePosition();    // pixels, origin top-left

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
    // A global setting (default true) that the window's event pump obeys:
    // when false, fingers after the first one are ignored.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Names at the console's boundary: "Escape", "Space", "A", "Q", "F3", "F12".
    static std::string_view KeyName(Key key);                  // "" for Key::Count
    static bool KeyFromName(std::string_view name, Key& out);  // case-insensitive
};

// The platform's side: events queued between frames, latched at BeginFrame.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void QueueKey(Key key);
    // Takes back a key queued since the previous frame, so the game never sees
    // it (an overlay of the window answered it). True when one was queued.
    bool TakeQueuedKey(Key key);
    void QueuePointerDown(Vector2 screenPixels);
    void QueuePointerMove(Vector2 screenPixels);
    void QueuePointerUp(Vector2 screenPixels);

    void BeginFrame() override;

    // The latched state of the current frame (what the statics read).
    bool keyDown(Key key) const;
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

    std::array<bool, kKeyCount> queuedKeys_{};   // since the previous BeginFrame
    std::array<bool, kKeyCount> latchedKeys_{};  // down in the current frame
    std::vector<PointerEvent> pointerQueue_;     // in arrival order; consecutive moves merged
    Vector2 position_;                           // latched pointer position
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool captured_ = false;  // the interface took the current press
    bool downSinceFixedStep_ = false;
    bool upSinceFixedStep_ = false;
};

}  // namespace engine
