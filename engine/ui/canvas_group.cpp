/*
 * Multiplies group opacities from an object up to its root.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Groups at 0.5 on a panel and on its parent give 0.25; no group gives 1.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>())
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);  // an animation overshooting 1 does not brighten
    return alpha;
}

}  // namespace engine
