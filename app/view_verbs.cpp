/*
 * Adds two console verbs that report on the picture: the renderer's counters, and the place of a
 * named object on screen. Each handler checks its arguments first and answers with a usage failure
 * if their number is wrong. The handlers keep references to the renderer and the application, so
 * both must outlive any call to the verbs.
 */
#include "app/view_verbs.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace zestrun {

void AddViewVerbs(engine::Console& console, Application& app, const engine::Renderer& renderer) {
    console.Add("drawstats", "drawstats", [&renderer](const engine::ConsoleArgs& a) {
        if (!a.empty()) return engine::ConsoleReply::Fail("usage: drawstats");
        const engine::FrameStats& s = renderer.stats();
        return engine::ConsoleReply::Value(
            {{"meshInstances", s.meshInstances}, {"drawCalls", s.drawCalls}, {"texts", s.texts}});
    });
    // A control's rectangle on screen, [left, top, right, bottom] in pixels from the top-left, and the screen size.
    console.Add("bounds", "bounds NAME", [&app](const engine::ConsoleArgs& a) {
        if (a.size() != 1) return engine::ConsoleReply::Fail("usage: bounds NAME");
        const engine::GameObject* object = app.engine().FindIncludingInactive(a[0]);
        if (!object) return engine::ConsoleReply::Fail("no object named '" + a[0] + "'");
        const engine::Rect r = engine::WorldRectOf(*object);
        const engine::Canvas* canvas = engine::CanvasOf(*object);
        if (!canvas) return engine::ConsoleReply::Fail("'" + a[0] + "' is not on a canvas");
        const engine::Vector2 p = canvas->CanvasToScreen({r.x, r.y});
        const engine::Vector2 q = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
        const engine::Vector2 screen = engine::Canvas::screenSize();
        // The conversion to screen may turn an axis round, so each axis is sorted: corners (100,
        // 700) and (300, 600) give [100, 600, 300, 700].
        return engine::ConsoleReply::Value(
            {{"rect", {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}},
             {"screen", {screen.x, screen.y}}});
    });
}

}  // namespace zestrun
