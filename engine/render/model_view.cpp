/*
 * Finds the view an object belongs to through its parents.
 */
#include "engine/render/model_view.h"

#include "engine/core/game_object.h"

namespace engine {

const ModelView* ModelView::Of(const GameObject& object) { return object.GetComponentInParent<ModelView>(); }

}  // namespace engine
