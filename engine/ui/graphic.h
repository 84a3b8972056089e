// Graphics of the user interface: images and text labels.
//
// A Graphic has a colour and can be the target of pointer hits. Images are
// rounded rectangles or named sprites; labels hold a text that may contain
// the inline tag "<sprite name=coin>", kept as it is in the text and drawn
// as a coin picture by the renderer.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // pointer hits stop on it
};

class Image final : public Cloneable<Image, Graphic> {
public:
    std::string sprite;         // a named picture; empty: a plain (rounded) rectangle
    float cornerRadius = 0.0f;  // canvas units
};

enum class TextAlign { Left, Center, Right };

class Text final : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48.0f;  // canvas units
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

}  // namespace engine
