// The verb `icon CAR SIZE FILE` of a scripted window: the game's own icon.
//
// Builds car CAR's model from assets/cars.json, has the window's renderer
// draw it offscreen from the shop thumbnails' three-quarter front view over
// a transparent background, and writes it as a SIZE x SIZE PNG. The car
// wears the car colour of the test colour theme, not the level's random
// one, so the icon is the same on every run. tools/render_icon.sh makes the
// installed icons with it; it needs a window, so there is no headless twin.
#pragma once

#include <functional>

#include "app/application.h"
#include "engine/system/console.h"

namespace zestrun {

void AddIconVerb(engine::Console& console, Application& app, std::function<void()> runFrame);

}  // namespace zestrun
