// Material: how a surface is drawn, shared by every renderer that uses it.
//
// Materials are shared assets: changing a shared material's main colour
// changes every object drawn with it (the colour themes rely on this). A
// renderer that asks for its own material gets a copy named
// "<material> (Instance)" that no longer follows the shared one.
#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"

namespace engine {

class Material final {
public:
    explicit Material(std::string name, Color color = Color::White()) : name(std::move(name)), color(color) {}

    std::string name;
    Color color;  // the main colour

    std::shared_ptr<Material> CopyForInstance() const {
        return std::make_shared<Material>(name + " (Instance)", color);
    }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
