/*
 * Builds UI objects in layers: each helper creates an object, adds its components and returns the
 * object or its main component. Panel and Label go through Element, Button and Slider go through
 * Panel, and PopupPanel goes through Layer, so a change to Element or Panel reaches the controls
 * built on it. No helper remembers what it built; the one shared piece is the popup animation set,
 * which the popups made here all point to.
 */
#include "game/scene/ui_kit.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/popup.h"

namespace zestrun {
namespace {

using engine::Vector2;

engine::RectTransform* Rect(engine::GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* r = o->AddComponent<engine::RectTransform>();
    // Both anchors share one point, so the element keeps the given size however large its parent
    // is, unlike a Layer, which stretches.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// Builds the controller on the first call and hands out the same one afterwards. It is const
// because the popups share it: a changed clip would change for all of them.
std::shared_ptr<const engine::AnimatorController> PopupController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // Opening runs two clips as one state over the same 0.25 s: alpha rises from 0 to 1 while
        // the scale grows from 0.9 to 1. Closing only fades and leaves the scale alone; the next
        // opening starts again from 0.9.
        c->states.push_back(engine::Merge(
            "PopupFader", {engine::Fade("", 0.0f, 1.0f, 0.25f),
                           engine::ScaleTo("", "", {0.9f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.25f)}));
        c->states.push_back(engine::Fade("PopupFaderOut", 1.0f, 0.0f, 0.2f));
        return c;
    }();
    return controller;
}

}  // namespace

engine::GameObject* UiKit::Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* o = engine_.CreateObject(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return o;
}

engine::GameObject* UiKit::Layer(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = engine_.CreateObject(name, &parent->transform());
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::GameObject* UiKit::Element(engine::GameObject* parent, const std::string& name, Vector2 anchor,
                                   Vector2 position, Vector2 size) {
    engine::GameObject* o = engine_.CreateObject(name, &parent->transform());
    Rect(o, anchor, position, size);
    return o;
}

engine::Image* UiKit::Panel(engine::GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                            Vector2 size, engine::Color color, float radius) {
    auto* image = Element(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

engine::Text* UiKit::Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                           Vector2 anchor, Vector2 position, Vector2 size, float fontSize, engine::Color color,
                           bool bold) {
    auto* label = Element(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

engine::Button* UiKit::Button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                              Vector2 anchor, Vector2 position, Vector2 size, engine::Color color,
                              std::function<void()> onClick) {
    // The radius is half the height, which rounds the ends fully: a button 120 high gets radius 60
    // and, below, a caption of size 120 * 0.42 = 50.4.
    engine::Image* face = Panel(parent, name, anchor, position, size, color, size.y * 0.5f);
    engine::GameObject* o = face->gameObject();
    auto* button = o->AddComponent<engine::Button>();
    // An empty function is left out, since calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // With an empty caption no child is made, so code that looks for a text on the first child, as
    // ShopButtonScript::SetLabel does, finds none here.
    if (!caption.empty())
        Label(o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f, UiStyle::kPaper, true);
    return button;
}

engine::Slider* UiKit::Slider(engine::GameObject* parent, const std::string& name, Vector2 anchor,
                              Vector2 position, Vector2 size) {
    // The track; the filled part and the knob are drawn from the slider's value.
    engine::Image* track = Panel(parent, name, anchor, position, size, engine::Color::FromBytes(220, 224, 235),
                                 size.y * 0.5f);
    return track->gameObject()->AddComponent<engine::Slider>();
}

engine::GameObject* UiKit::PopupPanel(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = Layer(parent, name);
    auto* dim = o->AddComponent<engine::Image>();
    dim->color = UiStyle::kDim;
    o->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;  // closed until it fades in
    o->AddComponent<engine::Animator>()->controller = PopupController();
    o->AddComponent<Popup>();
    return o;
}

}  // namespace zestrun
