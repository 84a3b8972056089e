// RigidBody: an object that the physics world moves.
//
// A body is dynamic (forces, gravity and contacts move it and the world
// writes its place back to the object's transform after every step) or
// kinematic (the game moves the transform; the world follows it and pushes
// dynamic bodies out of the way). A mass of 0 makes it kinematic too. Code
// that moves a dynamic body's transform directly teleports the body at the
// next step, keeping its velocity: the transform and the body are kept in
// step both ways. Rotation locks keep a body from turning about the locked
// world axes (the car must not yaw).
//
// The fields may be changed at any time; the world applies them at the next
// step. Velocities and gravity take effect at once. One body per object: its
// colliders on the same object are its shape.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class RotationLock : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

class RigidBody final : public Cloneable<RigidBody> {
public:
    RigidBody() = default;
    // A copy has the same settings and velocity, and is not in any world yet.
    RigidBody(const RigidBody& o);

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping: each step v *= 1 - drag * dt (0 keeps v)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool isKinematic = false;
    std::uint8_t rotationLocks = 0;  // RotationLock bits

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);  // takes effect at once, waking the body
    Vector3 velocity() const;
    void setVelocity(Vector3 v);  // wakes the body
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);  // radians per second, world axes; locked axes stay at 0

    // The physics world's private state for this body (null until it joins a world).
    void* backend = nullptr;

private:
    bool useGravity_ = true;
    Vector3 velocity_{};  // kept while the body is not in a world
    Vector3 angularVelocity_{};
};

}  // namespace engine
