// Graphics of the user interface: images and text labels.
//
// A Graphic has a colour and can be the target of pointer hits. Images are
// rounded rectangles or named sprites; labels hold a text that may contain
// the inline tag "<sprite name=coin>", kept as it is in the text and drawn
// as a coin picture by the renderer. Labels are set in a display face
// (bold) or a plain one, or in the icon font.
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
    // A raised face: a darker copy of the shape shows this far below it (canvas units), as the
    // side of a key. Drawing only: layout and hits use the face's rectangle.
    float depth = 0.0f;
};

enum class TextAlign { Left, Center, Right };

// How a label draws its number when it changes; drawing only: the text itself changes at once.
enum class TextMotion {
    None,
    CountUp,  // the number counts up to its value, from 0 when the label first shows
    Pulse,    // the label swells and settles when its number grows
};

class Text final : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48.0f;  // canvas units
    TextAlign align = TextAlign::Center;
    bool bold = false;  // the display face (titles, buttons); otherwise the plain face
    bool icon = false;  // the text is glyphs of the icon font (engine/ui/icons.h)
    // Drawn around the letters when not transparent: text over the 3D world reads on any colour.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    TextMotion motion = TextMotion::None;
};

}  // namespace engine
