// Camera: the view the scene is drawn from.
//
// The main camera is the enabled Camera on the first active object tagged
// "MainCamera". Its background colour is the clear colour of the frame.
// Projection (rays through screen points, screen-to-world at a depth)
// follows a perspective camera looking along its object's forward axis
// (rotation * +z; left-handed, y up), the same headless and in the window,
// over the screen size of engine/render/screen.h. The camera's position and
// rotation place the view; its scale is ignored.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"

namespace engine {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Cloneable<Camera, Behaviour> {
public:
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    float fieldOfView = 60.0f;  // vertical, degrees; used clamped to [0.01, 179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The enabled camera on the first active object tagged "MainCamera" that has one, or null.
    static Camera* main();

    float aspect() const;  // screen width over height

    // Screen points are pixels from the top-left corner of the screen, x right, y down.
    // The ray starts on the near plane and has a unit direction.
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    // `screen.z` is the distance from the camera along its forward axis.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The inverse: z is the point's distance along the forward axis (negative behind the
    // camera). A point in the camera's own plane (z = 0) has no screen position and
    // maps to the screen's centre.
    Vector3 WorldToScreenPoint(Vector3 world) const;

private:
    // The direction through a screen point in camera space, with z = 1.
    Vector3 ViewDirection(Vector2 screenPixels) const;
};

}  // namespace engine
