// UiKit: short hands for building the game's screens in code.
//
// Positions and sizes are canvas units of the 1080 x 1920 portrait layout;
// an anchor is a point of the parent (0..1 on each axis, 0 at the bottom).
// The canvases fit that layout whole into any window: a taller phone adds
// height, a landscape window adds room on both sides of the column.
//
// Buttons are raised keys whose caption (display face) takes the ink or the
// paper colour, whichever reads better on the face; every face colour below
// carries its caption at 4.5:1 or more. Text over the 3D world wears an ink
// outline, so that it reads on any theme.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace zestrun {

struct UiStyle {
    static constexpr engine::Color kInk = engine::Color::FromBytes(33, 37, 52);
    static constexpr engine::Color kPaper = engine::Color::FromBytes(255, 255, 255);
    static constexpr engine::Color kPrimary = engine::Color::FromBytes(255, 183, 3);  // ink caption
    static constexpr engine::Color kAccent = engine::Color::FromBytes(14, 116, 144);
    static constexpr engine::Color kDanger = engine::Color::FromBytes(200, 34, 76);
    static constexpr engine::Color kGood = engine::Color::FromBytes(21, 128, 61);
    static constexpr engine::Color kDim = engine::Color::FromBytes(10, 12, 24, 170);
    static constexpr engine::Color kCard = engine::Color::FromBytes(250, 250, 255);
    static constexpr engine::Color kMuted = engine::Color::FromBytes(92, 99, 120);  // secondary text on a card
    static constexpr engine::Color kOff = engine::Color::FromBytes(150, 156, 172);  // a switch turned off
    static constexpr float kKeyDepth = 10.0f;  // how far a button's side shows below its face

    // Ink or paper: the one that reads better on `face`.
    static engine::Color CaptionOn(engine::Color face);
};

// The track of an element at `path` that grows past its size and settles: a popup's card, a banner.
engine::AnimClip PopIn(const std::string& path);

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
    // Text over the 3D world: paper with an ink outline.
    engine::Text* WorldLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, float fontSize);
    // A glyph of engine/ui/icons.h, square, `size` across.
    engine::Text* Icon(engine::GameObject* parent, const std::string& name, const char* glyph, engine::Vector2 anchor,
                       engine::Vector2 position, float size, engine::Color color);
    engine::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                           std::function<void()> onClick);
    // A button with an icon before its caption (a pill), or above it when the button is about square (a tile).
    engine::Button* IconButton(engine::GameObject* parent, const std::string& name, const char* glyph,
                               const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 size, engine::Color color, std::function<void()> onClick);
    // A small video sign on the corner of a button that starts a rewarded video: the player knows before the tap.
    void VideoBadge(engine::Button* button);
    engine::Slider* Slider(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
    // A popup: a dimmed full-screen panel, faded out, with "PopupFader" and
    // "PopupFaderOut" and a Popup behaviour. Content goes on the returned object; the children
    // named in `content` pop in with a slight overshoot as the panel fades in.
    engine::GameObject* PopupPanel(engine::GameObject* parent, const std::string& name,
                                   const std::vector<std::string>& content = {"Card"});

private:
    engine::Engine& engine_;
};

}  // namespace zestrun
