// BodyBackend: a rigid body's side in the physics world.
//
// RigidBody::backend points at one while the body is in a world; the world
// implements it on its physics library, so RigidBody itself needs none.
#pragma once

#include "engine/core/math.h"

namespace engine {

class BodyBackend {
public:
    virtual Vector3 velocity() const = 0;
    virtual void setVelocity(Vector3 v) = 0;  // wakes the body
    virtual Vector3 angularVelocity() const = 0;
    virtual void setAngularVelocity(Vector3 w) = 0;  // locked axes stay at 0; wakes the body
    virtual void setUseGravity(bool on) = 0;         // wakes the body

protected:
    ~BodyBackend() = default;
};

}  // namespace engine
