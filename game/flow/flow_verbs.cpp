/*
 * Registers console commands that work the screens as a player would and read back what they show.
 * Commands aimed at a control first go through Reachable, which refuses one that a finger could
 * not hit; tap and key then queue input and run frames, so the effect passes through the input
 * system before the reply. The reading commands look objects up by name, hidden ones too. Lookups
 * go to the engine that is current at the time of the call.
 */
#include "game/flow/flow_verbs.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/system/analytics.h"
#include "engine/system/os_services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/flow/legacy_fields.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using Json = nlohmann::ordered_json;

// Valid only while an engine is current, so the verbs must not run before one exists or after it
// is gone.
engine::Engine& Live() { return *engine::Engine::Current(); }

// Finds a control that a finger could press now, or says why it cannot.
ConsoleReply Reachable(const std::string& name, engine::UiElement& element) {
    // The caller's element is filled in even when the answer is a failure; callers use it only
    // after an Ok.
    element = engine::FindUiElement(Live(), name);
    switch (element.state) {
        case engine::UiElementState::Missing:
            return ConsoleReply::Fail("no object named '" + name + "'");
        case engine::UiElementState::Inactive:
            return ConsoleReply::Fail("'" + name + "' is inactive");
        case engine::UiElementState::NotAControl:
            return ConsoleReply::Fail("'" + name + "' is not a control");
        case engine::UiElementState::NotInteractable:
            return ConsoleReply::Fail("'" + name + "' is not interactable");
        case engine::UiElementState::Ready:
            break;
    }
    // A faded panel can still be active and interactable, so its alpha is tested apart from the
    // states above.
    if (engine::CanvasGroup::EffectiveAlpha(*element.object) <= 0.0f)
        return ConsoleReply::Fail("'" + name + "' is not visible: its panel has faded out");
    // Only the centre is tested, as that is where tap presses. A hit on a label or picture passes
    // as long as it leads to the same selectable; a popup lying over the centre fails and is named
    // in the reply.
    const engine::UiHit hit = engine::RaycastUi(Live(), engine::ScreenCenterOf(*element.object));
    if (hit.selectable != element.selectable) {
        const std::string over = hit.graphic ? hit.graphic->gameObject()->name() : "nothing";
        return ConsoleReply::Fail("'" + name + "' is covered at its centre by '" + over + "'");
    }
    return ConsoleReply::Ok();
}

// Null both for a missing object and for one without the component, so a caller's message has to
// cover the two cases.
template <class T>
T* Find(const std::string& name) {
    engine::GameObject* o = Live().FindIncludingInactive(name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void AddFlowVerbs(engine::Console& console, const GameVerbContext& context) {
    // The context is captured by copy, so the verb does not depend on the caller's object staying
    // alive.
    console.Add("tap", "tap NAME", [context](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: tap NAME");
        engine::UiElement element;
        if (ConsoleReply r = Reachable(a[0], element); !r.ok) return r;
        engine::InputSystem* input = context.input();
        if (!input) return ConsoleReply::Fail("no input system is running");
        // A finger down on the control's centre and up again, one frame each.
        const engine::Vector2 at = engine::ScreenCenterOf(*element.object);
        // The point is taken once, so the release lands where the press did even if the control
        // moves in the frame between.
        input->QueuePointerDown(at);
        context.runFrame();
        input->QueuePointerUp(at);
        context.runFrame();
        return ConsoleReply::Ok();
    });
    console.Add("slide", "slide NAME VALUE", [](const ConsoleArgs& a) {
        double v = 0.0;
        if (a.size() != 2 || !engine::Console::ParseNumber(a[1], v))
            return ConsoleReply::Fail("usage: slide NAME VALUE");
        engine::UiElement element;
        if (ConsoleReply r = Reachable(a[0], element); !r.ok) return r;
        auto* slider = dynamic_cast<engine::Slider*>(element.selectable);
        if (!slider) return ConsoleReply::Fail("'" + a[0] + "' is not a slider");
        // Sets the value directly, with no drag and no frame run. The reply reads the slider back,
        // so it tells what the slider holds now, not merely what was asked for.
        slider->setValue(static_cast<float>(v));
        return ConsoleReply::Value(slider->value());
    });
    // Static, so the lambda below can use it without capturing it.
    static constexpr const char* kKeyUsage = "key Escape|Space|A|Q|Enter|Tab|BackTab|Left|Right|Up|Down";
    console.Add("key", kKeyUsage, [context](const ConsoleArgs& a) {
        engine::Key key{};
        if (a.size() != 1 || !engine::Input::KeyFromName(a[0], key))
            return ConsoleReply::Fail(std::string("usage: ") + kKeyUsage);
        engine::InputSystem* input = context.input();
        if (!input) return ConsoleReply::Fail("no input system is running");
        input->QueueKey(key);
        context.runFrame();
        return ConsoleReply::Ok();
    });
    console.Add("pause", "pause", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: pause");
        Live().SetApplicationPaused(true);
        return ConsoleReply::Ok();
    });
    console.Add("resume", "resume", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: resume");
        Live().SetApplicationPaused(false);
        return ConsoleReply::Ok();
    });
    console.Add("text", "text NAME", [](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: text NAME");
        engine::GameObject* o = Live().FindIncludingInactive(a[0]);
        if (!o) return ConsoleReply::Fail("no object named '" + a[0] + "'");
        const auto* label = o->GetComponent<engine::Text>();
        // Lets a button be asked by its own name when the label is a child of it, hidden or not.
        if (!label) label = o->GetComponentInChildren<engine::Text>(engine::GameObject::Inactive::Include);
        if (!label) return ConsoleReply::Fail("'" + a[0] + "' has no text");
        return ConsoleReply::Value(label->text);
    });
    console.Add("active", "active NAME", [](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: active NAME");
        engine::GameObject* o = Live().FindIncludingInactive(a[0]);
        if (!o) return ConsoleReply::Fail("no object named '" + a[0] + "'");
        // False when a parent is off, even if the object itself is switched on.
        return ConsoleReply::Value(o->activeInHierarchy());
    });
    console.Add("alpha", "alpha NAME", [](const ConsoleArgs& a) {
        if (a.size() != 1) return ConsoleReply::Fail("usage: alpha NAME");
        const auto* group = Find<engine::CanvasGroup>(a[0]);
        if (!group) return ConsoleReply::Fail("no object named '" + a[0] + "' with a canvas group");
        return ConsoleReply::Value(group->alpha);
    });
    console.Add("events", "events", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: events");
        return ConsoleReply::Value(engine::Analytics::TakeEvents());
    });
    console.Add("shared", "shared", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: shared");
        const engine::ShareRequest* share = engine::OsServices::lastShare();
        // A JSON null means nothing was shared, which differs from a share with an empty text.
        return ConsoleReply::Value(share ? Json(share->text) : Json());
    });
    console.Add("opened", "opened", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: opened");
        return ConsoleReply::Value(engine::OsServices::TakeOpenedUrls());
    });
    AddLegacyFields(console);
}

}  // namespace zestrun
