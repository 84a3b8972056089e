// FocusNavigator: the interface worked without a pointer.
//
// The focus is one control of the topmost screen: the interactable controls
// that a finger at their centre would press (so a popup's backdrop hides the
// screens below it, and a list's controls scrolled out of view are skipped).
// Their focus order is reading order: rows from the top of the screen down,
// each row left to right, with a control marked FocusFirst put before the
// rest (the start menu's Play). When the focused control goes (its screen is
// covered, closed or made not interactable) the focus moves to the first
// control of what is now on top; with no control on top there is no focus.
//
// Keys, read once a frame after the controls under the pointer:
//   - Tab and Shift+Tab (Key::BackTab) step through the focus order, round.
//   - The arrow keys and the d-pad move to the nearest control that way,
//     unless `arrowsSteer` says they steer the car (a run is driven); on a
//     focused slider Left and Right move its value by a tenth instead.
//   - Enter and the gamepad's A press the focused control, as a tap would.
// The ring that shows the focus is drawn once a key has moved or used it,
// and hidden again by a press of the pointer (a player using a finger does
// not need it). While it is hidden, the first Tab or arrow only shows it,
// so the player sees where the focus is before it moves. The lookups run only when a key asks or the focus is lost,
// never as a walk of the scene every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace engine {

// Marks the control that its screen focuses first.
class FocusFirst final : public Cloneable<FocusFirst> {};

class FocusNavigator final : public EngineSystem {
public:
    enum class Direction { Left, Right, Up, Down };

    explicit FocusNavigator(Engine& engine);
    ~FocusNavigator() override;
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    static FocusNavigator* current();  // the current engine's (the one added to it), or null

    // True while the arrow keys and the d-pad belong to the car; unset: never.
    std::function<bool()> arrowsSteer;

    void BeginFrame() override;

    Selectable* focused();  // the focused control, kept on the topmost screen
    // What the ring is drawn round, once a frame: the focused control, checked
    // in full only every few frames (a popup covering it is seen within a
    // tenth of a second or so), so drawing it walks no screen each frame.
    Selectable* ringTarget();
    std::vector<Selectable*> Order() const;  // the topmost screen's controls in focus order
    void Step(int by);                       // Tab (+1) and Shift+Tab (-1)
    void Move(Direction direction);          // the arrow keys
    void Press();                            // Enter and A
    bool ringVisible() const { return ring_; }

private:
    bool ShowRing();  // the first key only shows where the focus is; true when it did that

    Engine& engine_;
    Handle<Selectable> focus_;
    bool ring_ = false;
    std::int64_t checkedFrame_ = -1;  // the frame of the last full check of the focus
};

}  // namespace engine
