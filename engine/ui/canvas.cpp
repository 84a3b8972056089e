#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"

namespace engine {

// The screen size lives in one place, engine/render's Screen, so that a tap
// on the user interface and the 3D ray under it always agree.
void Canvas::SetScreenSize(int width, int height) { Screen::SetSize(std::max(width, 1), std::max(height, 1)); }

Vector2 Canvas::screenSize() { return Screen::size(); }

float Canvas::scaleFactor() const {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    // Blending the logarithms, not the ratios, makes a window twice as wide and
    // half as high keep the reference scale at match 0.5.
    const Vector2 screen = Screen::size();
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float widthLog = std::log2(screen.x / referenceResolution.x);
    const float heightLog = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(widthLog, heightLog, matchWidthOrHeight));
}

Rect Canvas::rect() const {
    const float scale = scaleFactor();
    const Vector2 screen = Screen::size();
    return {0.0f, 0.0f, screen.x / scale, screen.y / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) const {
    const float scale = scaleFactor();
    return {screenPixels.x / scale, (Screen::size().y - screenPixels.y) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const float scale = scaleFactor();
    return {canvasPoint.x * scale, Screen::size().y - canvasPoint.y * scale};
}

Canvas* CanvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* canvas = t->gameObject()->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace engine
