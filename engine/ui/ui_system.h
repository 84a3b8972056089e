// Pointer hits on the user interface.
//
// Hit testing walks every active canvas in drawing order (lower sorting
// order first, then depth first, a later sibling drawn over an earlier one)
// and finds the topmost graphic under a screen point that takes hits; the
// control it belongs to (the graphic's object or the nearest parent with a
// Selectable) is what a finger there would press.
//
// What takes hits: a Graphic with raycastTarget on an object active in the
// hierarchy, whose rectangle has an area and contains the point (edges
// included), and that no CanvasGroup at or above it hides: a group with
// blocksRaycasts false, or groups whose opacities multiply to 0. A graphic's
// own colour does not matter (a transparent image is an invisible hit area).
// Below a ScrollRect only what lies inside its viewport can be hit.
// A non-interactable control still takes the hit, so a tap on it is swallowed;
// the hit reports it and the caller can tell why nothing happened.
// Canvases of equal sorting order are drawn in creation order; a canvas
// below another canvas is drawn with its own sorting order, not its parent's.
#pragma once

#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

struct UiHit {
    Graphic* graphic = nullptr;        // the topmost graphic under the point
    Selectable* selectable = nullptr;  // the control a press there reaches, if any
};

// The topmost hit at a screen point (pixels, origin top-left), or an empty hit.
UiHit RaycastUi(const Engine& engine, Vector2 screenPixels);

// The centre of an element in screen pixels (for tapping it as a finger would).
// Outside any canvas, canvas units count as pixels.
Vector2 ScreenCenterOf(const GameObject& element);

// A UI object looked up by name for automation (the console's `tap NAME`).
enum class UiElementState {
    Missing,          // no live object of that name
    Inactive,         // it or a parent is inactive
    NotAControl,      // active, but no Selectable on it or above it
    NotInteractable,  // its control would ignore a press
    Ready,            // its control would take a press
};

struct UiElement {
    GameObject* object = nullptr;      // the first live object of that name, active or not
    Selectable* selectable = nullptr;  // on the object or its nearest parent
    UiElementState state = UiElementState::Missing;
};

// Finds the object by name among the live objects, inactive ones included
// (templates excluded), and says whether a press would reach a control.
UiElement FindUiElement(const Engine& engine, std::string_view name);

// The Selectable on `object` or its nearest parent, null when there is none.
Selectable* SelectableOf(const GameObject& object);

}  // namespace engine
