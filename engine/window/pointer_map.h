// Pointer mapping: window coordinates to the screen pixels the game reads.
//
// SDL reports the mouse in window points and touches as fractions of the
// window; on a high-DPI display the drawable (Screen) has more pixels than
// the window has points. Steering, the UI hit test and the camera's rays all
// read Screen pixels, so every pointer event goes through these first.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

// A point in window points to Screen pixels (origin top-left, y down), kept inside the drawable.
inline Vector2 WindowPointToScreen(Vector2 point, Vector2 windowPoints, Vector2 drawablePixels) {
    const float sx = windowPoints.x > 0.0f ? drawablePixels.x / windowPoints.x : 1.0f;
    const float sy = windowPoints.y > 0.0f ? drawablePixels.y / windowPoints.y : 1.0f;
    return {std::clamp(point.x * sx, 0.0f, std::max(drawablePixels.x - 1.0f, 0.0f)),
            std::clamp(point.y * sy, 0.0f, std::max(drawablePixels.y - 1.0f, 0.0f))};
}

// A touch position given as fractions (0..1) of the window to Screen pixels.
inline Vector2 TouchToScreen(Vector2 fraction, Vector2 drawablePixels) {
    return {std::clamp(fraction.x, 0.0f, 1.0f) * std::max(drawablePixels.x - 1.0f, 0.0f),
            std::clamp(fraction.y, 0.0f, 1.0f) * std::max(drawablePixels.y - 1.0f, 0.0f)};
}

}  // namespace engine
