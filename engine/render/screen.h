// Screen: the size of the drawing surface in pixels, the one source of truth.
//
// The window sets it when it opens and whenever it is resized; headless it
// keeps the default, a portrait phone of 1080 x 1920. Cameras project
// through it, and the user interface's Canvas reads it, so a tap and the
// 3D ray under it always agree. Screen points are pixels from the top-left
// corner, x to the right, y down.
//
// The size is the current engine's ScreenSize, owned by its application's
// Services. With none (no engine, or an engine made without services) the
// default is read and SetSize changes nothing.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct ScreenSize {
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

struct Screen {
    static constexpr int kDefaultWidth = ScreenSize::kDefaultWidth;
    static constexpr int kDefaultHeight = ScreenSize::kDefaultHeight;

    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Sizes below one pixel are refused with a warning: a minimised window keeps its last size.
    static void SetSize(int width, int height);
};

}  // namespace engine
