// What a solid contact or a trigger hands to a behaviour. The colliders
// themselves live in the physics module; the core only passes them on.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other party
    Collider* collider = nullptr;      // the other party's collider
    Vector3 relativeVelocity{};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
