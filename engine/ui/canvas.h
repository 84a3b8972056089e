// Canvas: the root of a user-interface tree, the size of the screen.
//
// It scales reference pixels to the window so that a portrait phone layout
// keeps its proportions at any window size: the scale factor blends the
// width and height ratios (matchWidthOrHeight 0 = width only, 1 = height
// only), as phone UI toolkits do. Screen points (pixels, origin at the
// top-left, y down: how the pointer reports them) convert to canvas units
// (origin at the bottom-left, y up).
//
// In the Expand mode the scale fits the whole reference rectangle inside
// the screen instead (the smaller of the two ratios): a layout made for
// 1080 x 1920 then never loses an edge, a taller phone gains height and a
// landscape window gains width on both sides of the portrait column.
//
// The screen size is one value for the whole program (there is one window).
// A size below 1 pixel (a minimised window) counts as 1; a reference
// resolution that is not positive gives a scale factor of 1.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas final : public Cloneable<Canvas> {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only
    int sortingOrder = 0;             // canvases with a higher order are drawn, and hit, on top
    // A press that lands on a graphic of a modal canvas belongs to the
    // interface alone: the game's own pointer queries never see it.
    bool modal = false;

    // The screen size in pixels; the window sets it, headless it stays at the default.
    static void SetScreenSize(int width, int height);  // 1080 x 1920 until set
    static Vector2 screenSize();

    float scaleFactor() const;  // pixels per canvas unit
    Rect rect() const;          // the whole screen in canvas units
    Vector2 ScreenToCanvas(Vector2 screenPixels) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
};

// The nearest Canvas on `object` or above it; null outside any UI tree.
Canvas* CanvasOf(const GameObject& object);

}  // namespace engine
