// The road's markings (lines, the kerbs' pale stripes) stand out from every
// road colour a theme can give: light on a dark road, dark on a light one, at
// 3:1 or more, so a white road never wears white lines.
#include <gtest/gtest.h>

#include "engine/ui/contrast.h"
#include "game/assets/color_themes.h"
#include "game/level/road_dressing.h"
#include "support/mutations.h"

namespace zestrun {
namespace {

TEST(MarkingOn, StandsOutFromEveryColourOfThePalette) {
    ColorThemes themes;
    std::string error;
    ASSERT_TRUE(ParseColorThemes(testing_support::ShippedAsset("themes.json"), "themes.json", themes, error)) << error;
    for (const engine::Color road : themes.palette) {
        const engine::Color marking = MarkingOn(road);
        EXPECT_GE(engine::ContrastRatio(marking, road), 3.0f) << road.r << " " << road.g << " " << road.b;
    }
}

TEST(MarkingOn, IsDarkOnALightRoadAndLightOnADarkOne) {
    const engine::Color white = engine::Color::FromBytes(237, 242, 244), asphalt = engine::Color::FromBytes(43, 45, 66);
    EXPECT_LT(engine::RelativeLuminance(MarkingOn(white)), 0.1f);
    EXPECT_GT(engine::RelativeLuminance(MarkingOn(asphalt)), 0.7f);
}

}  // namespace
}  // namespace zestrun
