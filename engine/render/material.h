// Material: how a surface is drawn, shared by every renderer that uses it.
//
// Materials are shared assets: changing a shared material's main colour
// changes every object drawn with it (the colour themes rely on this). A
// renderer that asks for its own material gets a copy named
// "<material> (Instance)" that no longer follows the shared one.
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

    std::shared_ptr<Material> CopyForInstance() const {
        auto copy = std::make_shared<Material>(name + " (Instance)", color);
        copy->pattern = pattern;
        return copy;
    }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
