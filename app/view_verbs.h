// The verbs of every driver that draws (the desktop's window, the browser's page): what the renderer drew and
// where a control lies on screen.
#pragma once

#include "app/application.h"
#include "engine/gl/renderer.h"
#include "engine/system/console.h"

namespace zestrun {

// `drawstats` (the last frame's draw counts) and `bounds NAME` (a control's rectangle on screen, in pixels).
void AddViewVerbs(engine::Console& console, Application& app, const engine::Renderer& renderer);

}  // namespace zestrun
