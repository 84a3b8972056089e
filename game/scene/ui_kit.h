// UiKit: short hands for building the game's screens in code.
//
// Positions and sizes are canvas units of the 1080 x 1920 portrait layout;
// an anchor is a point of the parent (0..1 on each axis, 0 at the bottom).
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace zestrun {

struct UiStyle {
    static constexpr engine::Color kInk = engine::Color::FromBytes(33, 37, 52);
    static constexpr engine::Color kPaper = engine::Color::FromBytes(255, 255, 255);
    static constexpr engine::Color kPrimary = engine::Color::FromBytes(255, 183, 3);
    static constexpr engine::Color kAccent = engine::Color::FromBytes(33, 158, 188);
    static constexpr engine::Color kDanger = engine::Color::FromBytes(239, 71, 111);
    static constexpr engine::Color kGood = engine::Color::FromBytes(6, 214, 160);
    static constexpr engine::Color kDim = engine::Color::FromBytes(10, 12, 24, 170);
    static constexpr engine::Color kCard = engine::Color::FromBytes(250, 250, 255);
};

class UiKit {
public:
    explicit UiKit(engine::Engine& engine) : engine_(engine) {}

    engine::GameObject* Canvas(const std::string& name, int sortingOrder);
    // An empty element stretched over its parent.
    engine::GameObject* Layer(engine::GameObject* parent, const std::string& name);
    // An element pinned at `anchor` of its parent.
    engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
    engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color, float radius = 36.0f);
    engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, float fontSize,
                        engine::Color color = UiStyle::kInk, bool bold = false);
    engine::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                           std::function<void()> onClick);
    engine::Slider* Slider(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
    // A popup: a dimmed full-screen panel, faded out, with "PopupFader" and
    // "PopupFaderOut" and a Popup behaviour. Content goes on the returned object.
    engine::GameObject* PopupPanel(engine::GameObject* parent, const std::string& name);

private:
    engine::Engine& engine_;
};

}  // namespace zestrun
