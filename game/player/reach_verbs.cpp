/*
 * Drives the game's input from the console. A verb checks its arguments, sets the key, stick or
 * button on the input system, and runs frames itself so that the game has reacted before the reply
 * is given. A key or button is let go again before the verb returns, while a stick position stays
 * as set.
 */
#include "game/player/reach_verbs.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/focus_navigator.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;

constexpr const char* kHoldUsage = "usage: hold Left|Right|Up|Down|Enter|Tab|Escape|Space|A|Q SECONDS";
constexpr const char* kPadUsage = "usage: pad axis X Y | pad button A|B|Start|DpadLeft|DpadRight|DpadUp|DpadDown";
constexpr double kMostFramesPerSecond = 1000.0;  // bounds a hold when game time stands still

double GameTime() { return engine::Engine::Current()->clock().time; }

ConsoleReply Hold(const GameVerbContext& context, const ConsoleArgs& a) {
    engine::Key key{};
    double seconds = 0.0;
    // Bounded like wait's (3600 s): 1e308 seconds would also overflow the frame count below.
    if (a.size() != 2 || !engine::Input::KeyFromName(a[0], key) || !engine::Console::ParseNumber(a[1], seconds) ||
        !(seconds >= 0.0 && seconds <= engine::Console::kMaxSeconds))
        return ConsoleReply::Fail(kHoldUsage);
    engine::InputSystem* input = context.input();
    if (!input) return ConsoleReply::Fail("no input system is running");
    // The key event and the held state are both in place before the first frame runs, so that
    // frame sees them together.
    input->QueueKey(key);
    input->SetKeyHeld(key, true);
    const double start = GameTime();
    // The cap is 1000 frames for each second asked for, plus one: 0.5 seconds gives ceil(500) + 1
    // = 501. The loop below runs frame 0 whatever the length, so a hold of 0 still gives one frame
    // with the key down.
    const long long most = static_cast<long long>(std::ceil(seconds * kMostFramesPerSecond)) + 1;
    for (long long frame = 0; frame < most && (frame == 0 || GameTime() - start < seconds); ++frame) context.runFrame();
    input->SetKeyHeld(key, false);
    context.runFrame();  // the let-go is seen
    // The let-go frame counts too, so the answer can exceed the seconds asked for; it falls short
    // when the frame cap ended the hold.
    return ConsoleReply::Value(GameTime() - start);
}

ConsoleReply Pad(const GameVerbContext& context, const ConsoleArgs& a) {
    engine::InputSystem* input = context.input();
    if (a.size() == 3 && a[0] == "axis") {
        double x = 0.0, y = 0.0;
        if (!engine::Console::ParseNumber(a[1], x) || !engine::Console::ParseNumber(a[2], y) || std::fabs(x) > 1.0 ||
            std::fabs(y) > 1.0)
            return ConsoleReply::Fail("usage: pad axis X Y (each from -1 to 1)");
        if (!input) return ConsoleReply::Fail("no input system is running");
        input->SetPadStick({static_cast<float>(x), static_cast<float>(y)});
        context.runFrame();
        return ConsoleReply::Ok();
    }
    engine::PadButton button{};
    if (a.size() != 2 || a[0] != "button" || !engine::Input::PadButtonFromName(a[1], button))
        return ConsoleReply::Fail(kPadUsage);
    if (!input) return ConsoleReply::Fail("no input system is running");
    input->QueuePadButton(button);
    input->SetPadButtonHeld(button, true);
    context.runFrame();
    // Unlike hold, no frame is run for the let-go; whichever frame runs next sees it.
    input->SetPadButtonHeld(button, false);
    return ConsoleReply::Ok();
}

}  // namespace

void AddReachVerbs(engine::Console& console, const GameVerbContext& context) {
    // The context is captured by copy, because the verbs run long after this function has
    // returned.
    console.Add("hold", "hold KEY SECONDS", [context](const ConsoleArgs& a) { return Hold(context, a); });
    console.Add("pad", "pad axis X Y | pad button NAME", [context](const ConsoleArgs& a) { return Pad(context, a); });
    console.Add("focus", "focus", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: focus");
        engine::FocusNavigator* navigator = engine::FocusNavigator::current();
        engine::Selectable* focused = navigator ? navigator->focused() : nullptr;
        // Having no navigator and having nothing focused both answer null, not a failure.
        if (!focused) return ConsoleReply::Value(nullptr);
        return ConsoleReply::Value(focused->gameObject()->name());
    });
}

}  // namespace zestrun
