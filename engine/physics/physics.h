// Physics: the world the rigid bodies and colliders live in (Bullet 3).
//
// PhysicsWorld is an EngineSystem: the application adds it to the engine
// (Attach() also picks up the objects built before it; otherwise the first
// step does). Like the other systems it must outlive the engine, or be
// removed from it before it goes. Colliders and bodies of objects that are
// active in the hierarchy are in the world; templates, inactive and
// destroyed objects and switched-off colliders are not.
//
// At each fixed step it takes the transforms the game moved, steps the
// world by the fixed duration, writes the dynamic bodies back to their
// transforms, and then delivers, in this order, solid contacts
// (OnCollisionEnter on the behaviours of both parties' objects, with the
// contact points, once when two colliders start touching) and triggers
// (OnTriggerEnter once when a collider starts overlapping a trigger,
// OnTriggerExit once when it stops or either side is switched off or goes).
// Something must move for an event: static colliders and static triggers
// never meet each other, nor do two triggers.
// When a party is destroyed after the frame's steps, the other side hears
// the exit at the end of the frame, just before the party is deleted. The
// events of a step are collected before any is delivered, so callbacks may
// destroy, switch off or push anything; an event whose party is gone or off
// by its turn is dropped.
//
// In a Collision, contact normals point from the other party toward the
// receiver, points lie midway between the two surfaces, and relativeVelocity
// is the receiver's velocity minus the other party's just before the step.
//
// Ray casts answer against the world as it stands, transforms moved since
// the last step included.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current();  // the newest live world, or null

    Vector3 gravity{0.0f, -9.81f, 0.0f};  // read at every step

    // Adds this world to `engine` and takes in every object already built.
    void Attach(Engine& engine);

    void FixedStep(float seconds) override;
    void Render() override;  // the frame's last phase before destruction: owed trigger exits
    void OnComponentAdded(Component& component) override;
    void OnComponentRemoved(Component& component) override;

    // The nearest enabled collider along the ray (triggers included), within `maxDistance`.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e30f) const;

    int bodyCount() const;      // rigid bodies in the world, dynamic and kinematic
    int colliderCount() const;  // enabled colliders in the world, triggers included

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct Physics {
    // Ray cast in the current world; false when there is none or nothing is hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e30f);
};

}  // namespace engine
