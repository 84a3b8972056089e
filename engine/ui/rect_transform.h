// RectTransform: where a user-interface element sits on the screen.
//
// Every UI element carries one, beside its object's Transform. Its rectangle
// is placed inside the parent's rectangle by anchors (fractions of the
// parent's size; equal min and max anchors pin a point, unequal ones stretch),
// an anchored position (the pivot's offset from the anchor point, in canvas
// units) and a size delta (the size beyond the anchors' span). A Canvas at
// the root gives the rectangle of the whole screen. Canvas units are
// "reference pixels" of a portrait phone; the Canvas scales them to the
// window. Y grows upward in canvas space, like the phone's UI toolkit.
//
// For stretched anchors the anchored position is the pivot's offset from the
// point of the anchors' rectangle at the pivot's fraction. The object's
// Transform scale (x, y) scales the rectangle, and everything below it, about
// the pivot: popups and toasts zoom this way. The Transform's position and
// rotation play no part in UI layout. An object between two UI elements that
// has no RectTransform passes its parent's rectangle through unchanged.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Rect {
    float x = 0.0f;  // left, canvas units
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform final : public Cloneable<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Stretches over the whole parent (anchors 0..1, no size delta).
    void Stretch();

    // The rectangle in canvas units (origin at the canvas's bottom-left).
    Rect WorldRect() const;
};

// The rectangle of any object of a UI tree in canvas units: its
// RectTransform's, the canvas's own for a Canvas, the parent's for an object
// with neither. Outside any canvas, layout starts from an empty rectangle at
// the origin.
Rect WorldRectOf(const GameObject& object);

}  // namespace engine
