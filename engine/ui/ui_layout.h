// Layout plumbing shared by the UI files (not for game code).
//
// An element's rectangle is laid out in its parent's own coordinates; its
// Transform scale then scales it, and everything below it, about its pivot.
// A LayoutFrame carries both: the rectangle in the element's own coordinates
// and the map from those coordinates to canvas units. Hit testing walks down
// the tree passing frames along, so each element is laid out once per walk
// instead of once per ancestor.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

namespace ui_layout {

// canvas point = offset + scale * own point (per axis; UI elements do not rotate).
struct Space {
    Vector2 offset{};
    Vector2 scale{1.0f, 1.0f};

    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

struct LayoutFrame {
    Rect rect{};    // in the element's own coordinates
    Space space{};  // own coordinates to canvas units
};

// The frame of a canvas: its whole rect, unscaled.
LayoutFrame CanvasFrame(const Canvas& canvas);

// The frame of `element` laid out inside `parent`, then scaled about its pivot.
LayoutFrame Place(const LayoutFrame& parent, const RectTransform& element, Vector2 scale);

// The frame of `child` laid out inside its parent's frame: a Canvas restarts
// layout, an object without a RectTransform passes the parent's frame through.
LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child);

// The frame of any object, walking up to its canvas (an empty rect at the
// origin stands in for a missing canvas).
LayoutFrame FrameOf(const GameObject& object);

// The frame's rectangle in canvas units.
Rect ToCanvas(const LayoutFrame& frame);

}  // namespace ui_layout
}  // namespace engine
