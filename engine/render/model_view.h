// ModelView: a little 3D stage drawn inside a user-interface rectangle.
//
// Put it on a UI element (an object with a RectTransform under a Canvas):
// the objects below that element are not part of the world the main camera
// sees; the window draws them, in the element's place among the UI (over
// what was drawn before it, under what comes after), through a camera of
// the view's own that looks at `target` (in the element's object space) from
// `distance` away, tilted down by `pitch` and turned about y by `yaw`
// degrees. They are lit like the world, without fog, over a cleared depth
// buffer and a transparent background, so the panel behind shows through.
// Particle systems below the element are drawn there too. Headless nothing
// draws: the objects are just objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

class ModelView final : public Cloneable<ModelView> {
public:
    Vector3 target{0.0f, 0.5f, 0.0f};
    float distance = 5.0f;
    float pitch = 20.0f;        // degrees down from level
    float yaw = 0.0f;           // degrees about y; 0 looks along +z
    float fieldOfView = 30.0f;  // vertical, degrees

    // The ModelView at `object` or above it, or null: such objects are drawn only in their view.
    static const ModelView* Of(const GameObject& object);
};

}  // namespace engine
