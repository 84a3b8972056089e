// RigidBody and Collider: the world's state while in one, the component's own otherwise.
#include "engine/physics/rigid_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/body_backend.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {
BodyBackend* BackendOf(const RigidBody& rb) { return static_cast<BodyBackend*>(rb.backend); }
}  // namespace

// Reads the velocities through the accessors, so copying a body that is in a world takes its live
// values rather than the kept fields. The copy's backend is not taken over and stays null.
RigidBody::RigidBody(const RigidBody& o)
    : Cloneable<RigidBody>(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      isKinematic(o.isKinematic),
      rotationLocks(o.rotationLocks),
      useGravity_(o.useGravity_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

// The flag is kept here even with a backend, so useGravity() never has to ask it; an unchanged
// value returns early and does not reach the backend.
void RigidBody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (BodyBackend* b = BackendOf(*this)) b->setUseGravity(on);
}

Vector3 RigidBody::velocity() const {
    const BodyBackend* b = BackendOf(*this);
    return b ? b->velocity() : velocity_;
}

// With a backend, velocity_ is left untouched and may be stale, so read through velocity().
void RigidBody::setVelocity(Vector3 v) {
    if (BodyBackend* b = BackendOf(*this))
        b->setVelocity(v);
    else
        velocity_ = v;
}

Vector3 RigidBody::angularVelocity() const {
    const BodyBackend* b = BackendOf(*this);
    return b ? b->angularVelocity() : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 w) {
    if (BodyBackend* b = BackendOf(*this))
        b->setAngularVelocity(w);
    else
        angularVelocity_ = w;
}

// Null when the collider has no object or its object has no body.
RigidBody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponent<RigidBody>() : nullptr;
}

}  // namespace engine
