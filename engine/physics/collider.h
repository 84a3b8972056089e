// Colliders: the shapes the physics world knows an object by.
//
// A collider on an object with a RigidBody is part of that body; without
// one it is static (a wall, a road, a trigger that does not move on its
// own — it still follows its transform if the game moves it). A collider can
// be switched off (nothing touches it then; a body whose colliders are all
// off still moves, through everything) and can be a trigger: it does not
// push, it reports what enters and leaves it. Sizes are in the object's
// local units; the object's scale applies (a sphere takes the largest axis,
// a capsule's radius the larger of x and z). Changes are picked up at the
// next physics step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RigidBody;

class Collider : public Component {
public:
    Collider() = default;
    // A copy has the same settings and is not in any world yet.
    Collider(const Collider& o) : Component(o), center(o.center), isTrigger(o.isTrigger), enabled_(o.enabled_) {}

    Vector3 center{};  // offset from the object's origin, local units
    bool isTrigger = false;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    RigidBody* attachedRigidbody() const;  // on this object, or null for a static collider

    void* backend = nullptr;  // the physics world's private state

private:
    bool enabled_ = true;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    Vector3 size = Vector3::one();
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    float radius = 0.5f;
};

// A capsule along the local y axis: `height` is the whole length, ends included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace engine
