#include "app/view_verbs.h"

#include <algorithm>

#include "engine/render/camera.h"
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
        return engine::ConsoleReply::Value(
            {{"rect", {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)}},
             {"screen", {screen.x, screen.y}}});
    });
    // Where the window last drew an object (its drawn pose: between physics steps, with the game's looks), in
    // the world and on the screen through the main camera, pixels from the top-left.
    console.Add("drawn", "drawn NAME", [&app](const engine::ConsoleArgs& a) {
        if (a.size() != 1) return engine::ConsoleReply::Fail("usage: drawn NAME");
        const engine::GameObject* object = app.engine().Find(a[0]);
        if (!object) return engine::ConsoleReply::Fail("no active object named '" + a[0] + "'");
        const engine::Vector3 p = object->transform().drawnPose().position;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return engine::ConsoleReply::Fail("no main camera");
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        return engine::ConsoleReply::Value({{"world", {p.x, p.y, p.z}}, {"screen", {s.x, s.y}}});
    });
}

}  // namespace zestrun
