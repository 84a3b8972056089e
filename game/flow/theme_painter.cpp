/*
 * Paints a colour theme onto the shared materials and the camera background. A theme row holds
 * four palette indices stored as floats; the random and the test entry points each choose a row
 * and pass it to ApplyColors. The materials are changed in place, so objects that share them
 * change together.
 */
#include "game/flow/theme_painter.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/shop/shop_manager.h"

namespace zestrun {

void ThemePainter::ApplyColors(const ColorRow& row) {
    const int size = static_cast<int>(colors.size());
    // With a palette of 10, 9.9 picks entry 9 and 10.0 is refused. NaN fails both comparisons and
    // is refused too.
    const auto pick = [&](float component) -> const engine::Color* {
        // Compared as a float first: a huge component must not reach the cast.
        if (!(component > -1.0f && component < static_cast<float>(size))) {
            engine::LogError("THEME", "palette index " + std::to_string(component) + " is outside the palette of " +
                                          std::to_string(size) + " colours; the theme table was not validated");
            return nullptr;
        }
        return &colors[static_cast<std::size_t>(static_cast<int>(component))];  // toward zero: 2.9 picks entry 2
    };
    // The four indices stand alone: a refused one leaves its old colour in place and the others
    // are still painted.
    if (const auto* c = pick(row.x); c && PlayerMaterial) PlayerMaterial->color = *c;
    if (const auto* c = pick(row.y); c && ObstacleMaterial) ObstacleMaterial->color = *c;
    if (const auto* c = pick(row.z); c && RoadMaterial) RoadMaterial->color = *c;
    if (const auto* c = pick(row.w))
        if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = *c;
    if (shopManager) shopManager->RequestThumbnails();  // the car pictures in the new colours, if the shop shows
}

void ThemePainter::ChooseRandomColors() {
    // With no themes there is no index to draw, and the current colours stay.
    if (ColorCombinations.empty()) return;
    const int r = engine::Random::Range(0, static_cast<int>(ColorCombinations.size()));
    engine::LogGame("index  =  " + std::to_string(r));
    ApplyColors(ColorCombinations[static_cast<std::size_t>(r)]);
}

void ThemePainter::TestChooseRandomColors() {
    const ColorRow& t = TestColorCombination;
    char text[96];
    // snprintf cuts the text to the buffer, so very large values shorten the log line but not the
    // theme painted.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f, %.1f)", t.x, t.y, t.z, t.w);
    engine::LogGame(std::string("random color index") + text);
    ApplyColors(t);
}

}  // namespace zestrun
