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
    // A named picture: "coin", or a picture of engine/render/picture.h, tinted
    // by the colour. Empty, or a name with no picture yet: a plain (rounded)
    // rectangle in the colour.
    std::string sprite;
    float cornerRadius = 0.0f;    // canvas units
    bool preserveAspect = false;  // a picture keeps its proportions, centred in the rectangle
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
