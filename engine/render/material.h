// Material: how a surface is drawn, shared by every renderer that uses it.
//
// Materials are shared assets: changing a shared material's main colour
// changes every object drawn with it (the colour themes rely on this). A
// renderer that asks for its own material gets a copy named
// "<material> (Instance)" that no longer follows the shared one. Gloss and
// glow only change how the window draws the surface.
//
// A pattern drawn over the colour (the colour-blind mode's stripes) belongs
// to the material as well, and a copy keeps it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"

namespace engine {

enum class MaterialPattern { Plain, Stripes };

class Material final {
public:
    explicit Material(std::string name, Color color = Color::White()) : name(std::move(name)), color(color) {}

    std::string name;
    Color color;                                       // the main colour
    MaterialPattern pattern = MaterialPattern::Plain;  // drawn over the colour
    float gloss = 0.0f;  // 0 matt to 1 polished: the strength of the sun's highlight in the window
    float glow = 0.0f;   // 0 to 1: how much of the colour shows regardless of light (a coin's shine)
    bool shadedEdges = false;  // a box drawn with it gets darker edges, so its shape reads at a glance

    std::shared_ptr<Material> CopyForInstance() const {
        auto copy = std::make_shared<Material>(name + " (Instance)", color);
        copy->pattern = pattern;
        copy->gloss = gloss;
        copy->glow = glow;
        copy->shadedEdges = shadedEdges;
        return copy;
    }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
