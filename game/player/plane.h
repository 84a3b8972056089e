// Plane: an infinite plane in the world, as a unit normal and the signed
// distance from the origin along it (points p with Dot(normal, p) + distance = 0).
// The car's drag plane is one; a zero normal is a plane that no ray meets.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace zestrun {

struct Plane {
    engine::Vector3 normal{};  // unit length, or zero for "no plane yet"
    float distance = 0.0f;     // signed distance of the plane from the origin, along -normal

    // The plane with `normal` (normalised here) through `point`.
    static Plane Through(engine::Vector3 normal, engine::Vector3 point) {
        const engine::Vector3 n = normal.normalized();
        return {n, -engine::Dot(n, point)};
    }

    // Where `ray` meets the plane: true with `enter` the distance along the ray when it meets it in front of its
    // origin. A ray parallel to the plane gives false and 0; one that meets it behind its origin gives false and
    // the (negative) distance back to it.
    bool Raycast(const engine::Ray& ray, float& enter) const {
        const float along = engine::Dot(ray.direction, normal);
        const float toPlane = -engine::Dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace zestrun
