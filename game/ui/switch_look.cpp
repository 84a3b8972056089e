/*
 * Derives the face colour from the knob's position after each update; equal ends are skipped to
 * avoid dividing by zero.
 */
#include "game/ui/switch_look.h"

#include <algorithm>

namespace zestrun {

void SwitchLook::LateUpdate() {
    if (!face || !knob || onX == offX) return;
    // The ends may lie either way round: offX 40, onX -40 and a knob at 0 give 0.5.
    const float t = std::clamp((knob->anchoredPosition.x - offX) / (onX - offX), 0.0f, 1.0f);
    const engine::Color& a = offColor;
    const engine::Color& b = onColor;
    face->color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace zestrun
