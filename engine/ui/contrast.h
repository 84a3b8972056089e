// Contrast of colours as the Web Content Accessibility Guidelines (WCAG 2)
// measure it: the ratio of the lighter colour's relative luminance to the
// darker one's, each plus 0.05, from 1 (the same) to 21 (black on white).
// Large bold text (at least 14 points bold) needs 3, other text 4.5.
#pragma once

#include "engine/render/color.h"

namespace engine {

inline constexpr float kLargeTextContrast = 3.0f;
inline constexpr float kTextContrast = 4.5f;

float RelativeLuminance(Color c);  // of the colour's red, green and blue (sRGB); opacity ignored
float ContrastRatio(Color a, Color b);
// `top` laid over an opaque `bottom` by its opacity.
Color Over(Color top, Color bottom);

}  // namespace engine
