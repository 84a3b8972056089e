/*
 * Moves the listed rectangles by the difference from the offset already applied, so repeating an
 * offset changes nothing.
 */
#include "game/flow/close_gap.h"

namespace zestrun {

void CloseGap::Move(float offset) {
    for (const auto& control : below)
        if (control) control->anchoredPosition.y += offset - applied_;
    for (const auto& panel : shrink)
        if (panel) panel->sizeDelta.y -= offset - applied_;
    applied_ = offset;
}

}  // namespace zestrun
