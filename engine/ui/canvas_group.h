// CanvasGroup: one opacity for a panel and everything below it.
//
// Popups fade by animating their group's opacity; a popup counts as open
// when that opacity is exactly 1. A group whose opacity has reached 0 lets
// pointer hits pass through (a faded-out popup must not swallow taps).
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;    // false: no control below it can be pressed
    bool blocksRaycasts = true;  // false: hits pass through everything below it

    // The product of the opacities of this object's groups and its parents'.
    static float EffectiveAlpha(const GameObject& object);
};

}  // namespace engine
