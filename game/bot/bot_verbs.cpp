/*
 * Gives the console verbs that work the game's pointer, report an object's position or velocity,
 * and switch the bot. A pointer verb checks its arguments, fetches the input system, queues its
 * event and runs a frame before it replies, so commands sent one after another reach the game in
 * separate frames. The bot verb only sets a mode and runs no frame. Bad arguments or a missing
 * object come back as a failed reply.
 */
#include "game/bot/bot_verbs.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/screen.h"
#include "game/bot/autoplay.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using Json = nlohmann::ordered_json;

// X and Y are fractions of the screen's width and height from its top-left corner.
bool ParsePoint(const std::string& x, const std::string& y, engine::Vector2& out) {
    double fx = 0.0, fy = 0.0;
    if (!engine::Console::ParseNumber(x, fx) || !engine::Console::ParseNumber(y, fy)) return false;
    const engine::Vector2 size = engine::Screen::size();
    // Fractions become pixels: 0.5 and 0.25 on a 1080 x 1920 screen give 540, 480. out is written
    // only once both numbers have parsed.
    out = {static_cast<float>(fx) * size.x, static_cast<float>(fy) * size.y};
    return true;
}

Json Vec(engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

void AddBotVerbs(engine::Console& console, const GameVerbContext& context) {
    // Builds the handlers of press and move, which differ in their usage text and in the event
    // they queue. A handler outlives this call, so it holds its own copy of context, and usage
    // must point to text that lasts as long, as a literal does.
    auto pointer = [context](const char* usage, auto queue) {
        return [context, usage, queue](const ConsoleArgs& a) {
            engine::Vector2 at{};
            if (a.size() != 2 || !ParsePoint(a[0], a[1], at)) return ConsoleReply::Fail(std::string("usage: ") + usage);
            engine::InputSystem* input = context.input();
            if (!input) return ConsoleReply::Fail("no input system is running");
            queue(*input, at);
            context.runFrame();
            return ConsoleReply::Ok();
        };
    };
    console.Add("press", "press X Y", pointer("press X Y", [](engine::InputSystem& i, engine::Vector2 p) {
                    i.QueuePointerDown(p);
                }));
    console.Add("move", "move X Y", pointer("move X Y", [](engine::InputSystem& i, engine::Vector2 p) {
                    i.QueuePointerMove(p);
                }));
    console.Add("release", "release", [context](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: release");
        engine::InputSystem* input = context.input();
        if (!input) return ConsoleReply::Fail("no input system is running");
        // The finger lifts where the pointer already is, so the verb takes no point.
        input->QueuePointerUp(engine::Input::mousePosition());
        context.runFrame();
        return ConsoleReply::Ok();
    });
    console.Add("drag", "drag X1 Y1 X2 Y2 SECONDS (up to 60)", [context](const ConsoleArgs& a) {
        engine::Vector2 from{}, to{};
        double seconds = 0.0;
        if (a.size() != 5 || !ParsePoint(a[0], a[1], from) || !ParsePoint(a[2], a[3], to) ||
            !engine::Console::ParseNumber(a[4], seconds) || seconds < 0.0 || seconds > engine::Console::kMaxDragSeconds)
            return ConsoleReply::Fail("usage: drag X1 Y1 X2 Y2 SECONDS (SECONDS from 0 to 60)");
        engine::InputSystem* input = context.input();
        if (!input) return ConsoleReply::Fail("no input system is running");
        input->QueuePointerDown(from);
        // The press gets a frame of its own, ahead of the first move.
        context.runFrame();
        // Smoothly over the given seconds of real time, a frame at a time.
        const double start = engine::Engine::Current()->clock().realtimeSinceStartup;
        for (;;) {
            // t is the share of the drag's time that has passed: 0.5 s into a 2 s drag from x 100
            // to x 300 it is 0.25, and the pointer goes to 150. A late frame can take t past 1,
            // but k stops at 1, so the last move lands on the end point. With 0 seconds t is 1 at
            // once, which avoids the division and leaves a single move. The loop relies on
            // runFrame advancing the real-time clock.
            const double t = seconds > 0.0 ? (engine::Engine::Current()->clock().realtimeSinceStartup - start) / seconds : 1.0;
            const float k = static_cast<float>(std::min(1.0, t));
            input->QueuePointerMove(from + (to - from) * k);
            context.runFrame();
            if (t >= 1.0) break;
        }
        input->QueuePointerUp(to);
        context.runFrame();
        return ConsoleReply::Ok();
    });
    console.Add("pos", "pos NAME", [](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: pos NAME");
        engine::GameObject* o = engine::Engine::Current()->FindIncludingInactive(a[0]);
        if (!o) return ConsoleReply::Fail("no object named '" + a[0] + "'");
        return ConsoleReply::Value(Vec(o->transform().position()));
    });
    console.Add("vel", "vel NAME", [](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: vel NAME");
        engine::GameObject* o = engine::Engine::Current()->FindIncludingInactive(a[0]);
        if (!o) return ConsoleReply::Fail("no object named '" + a[0] + "'");
        const auto* body = o->GetComponent<engine::RigidBody>();
        if (!body) return ConsoleReply::Fail("'" + a[0] + "' has no rigid body");
        return ConsoleReply::Value(Vec(body->velocity()));
    });
    console.Add("autoplay", "autoplay on|run|crash|off", [context](const ConsoleArgs& a) {
        static const std::pair<const char*, AutoplayMode> kModes[] = {
            {"on", AutoplayMode::On}, {"run", AutoplayMode::Run}, {"crash", AutoplayMode::Crash},
            {"off", AutoplayMode::Off}};
        Autoplay* bot = context.autoplay ? context.autoplay() : nullptr;
        if (!bot) return ConsoleReply::Fail("no bot is running");
        for (const auto& [name, mode] : kModes)
            if (a.size() == 1 && a[0] == name) {
                // setMode also clears the bot's finished flag, so sending run again after a run
                // has ended sets it going once more.
                bot->setMode(mode);
                return ConsoleReply::Ok();
            }
        return ConsoleReply::Fail("usage: autoplay on|run|crash|off");
    });
}

}  // namespace zestrun
