// ThemePainter: the colour themes of the scene.
//
// At each scene start the run has it paint a theme drawn at random; the debug key paints the test theme. A theme
// recolours the three shared materials (the car and the bump blocks, the crash blocks, the road) and the camera's
// background, and has the shop redraw its car pictures in the new colours.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "game/assets/color_themes.h"

namespace zestrun {

class ShopManager;

class ThemePainter final : public engine::Cloneable<ThemePainter> {
public:
    std::vector<engine::Color> colors;        // the palette
    std::vector<ColorRow> ColorCombinations;  // the themes
    ColorRow TestColorCombination{};          // the theme of the debug key
    engine::MaterialRef PlayerMaterial;
    engine::MaterialRef ObstacleMaterial;
    engine::MaterialRef RoadMaterial;
    engine::Handle<ShopManager> shopManager;  // redraws its car pictures after a theme

    void ChooseRandomColors();      // a theme at random
    void TestChooseRandomColors();  // the test theme

private:
    void ApplyColors(const ColorRow& row);
};

}  // namespace zestrun
