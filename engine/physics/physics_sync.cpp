// The physics world on Bullet: keeping Bullet in step with the scene, and the scene with Bullet.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/motion_book.h"
#include "engine/physics/collision_groups.h"
#include "physics_local.h"

namespace engine {
using namespace bullet;  // NOLINT: the world's own types

namespace {

constexpr float kSmallestExtent = 1e-4f;  // a zero-sized shape would upset Bullet's margins
constexpr btScalar kBoxMargin = 0.04f;    // Bullet's default, kept inside the box

using namespace physics_groups;  // NOLINT: the world's own table

// Bullet damps by v *= (1 - d)^dt, clamped to d <= 1; the game's drag means
// v *= 1 - drag * dt per step. This is the d that gives the same step.
btScalar BulletDamping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    const float keep = 1.0f - drag * dt;
    return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
}

std::unique_ptr<btCollisionShape> MakeShape(ShapeKind kind, const ShapeKey& key, Vector3 scale) {
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    auto extent = [](float v) { return std::max(std::abs(v), kSmallestExtent); };
    switch (kind) {
        case ShapeKind::Box: {
            const btVector3 half(extent(key.dims.x * s.x) * 0.5f, extent(key.dims.y * s.y) * 0.5f,
                                 extent(key.dims.z * s.z) * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(kBoxMargin, half.minAxis() * 0.25f));  // the margin lies inside the box
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(extent(key.dims.x * std::max({s.x, s.y, s.z})));
        case ShapeKind::Capsule: {
            const float radius = extent(key.dims.x * std::max(s.x, s.z));
            const float between = std::max(0.0f, key.dims.y * s.y - 2.0f * radius);  // between the end centres
            return std::make_unique<btCapsuleShape>(radius, between);
        }
    }
    return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::RemoveFromWorld(Actor& a) {
    if (a.bodyInWorld()) world.removeRigidBody(a.body.get());
    for (const auto& s : a.slots)
        if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
}

void PhysicsWorld::Impl::DestroyBody(Actor& a) {
    if (!a.body) return;
    if (a.bodyInWorld()) world.removeRigidBody(a.body.get());
    if (RigidBody* rb = a.rbHandle.get(); rb && rb->backend == static_cast<BodyBackend*>(&a.backend)) {
        // The component outlives the body: it keeps the velocity for a later world.
        const Vector3 v = FromBt(a.body->getLinearVelocity());
        const Vector3 w = FromBt(a.body->getAngularVelocity());
        rb->backend = nullptr;
        rb->setVelocity(v);
        rb->setAngularVelocity(w);
    }
    a.body.reset();
    a.compound.reset();
    a.bodySlots.clear();
    a.backend = BulletBody{};
}

void PhysicsWorld::Impl::SyncAll(Vector3 worldGravity, bool ray) {
    forRay = ray;
    if (!scanned)
        if (const Engine* e = engine ? engine : Engine::Current()) Scan(*e);
    if (const btVector3 g = ToBt(worldGravity); g != gravity) {
        gravity = g;
        world.setGravity(g);
        for (const auto& a : actors)
            if (a->body && a->rbHandle && a->rbHandle->useGravity()) {
                a->body->setGravity(g);
                a->body->activate(true);
            }
    }
    const Engine* e = engine ? engine : Engine::Current();
    const std::uint64_t epoch = e ? e->activationEpoch() : 0;
    if (lookAtAll || epoch != seenEpoch) {
        lookAtAll = false;
        seenEpoch = epoch;
        watched.clear();
        for (std::size_t i = 0; i < actors.size();) {
            Actor& a = *actors[i];
            if (!a.handle) {
                DropActor(a);  // its object went while this world was not told
                continue;
            }
            Sync(a);
            if (!a.dormant) watched.push_back(&a);
            ++i;
        }
        lookAtAll = false;  // dropping an actor above asked for it
        return;
    }
    for (std::size_t i = 0; i < watched.size();) {
        Actor& a = *watched[i];
        if (!a.handle) {
            DropActor(a);  // its object went while this world was not told; it leaves `watched` too
            continue;
        }
        Sync(a);
        if (a.dormant)
            watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));  // out until activation moves
        else
            ++i;
    }
}

void PhysicsWorld::Impl::Sync(Actor& a) {
    GameObject& o = *a.object;
    RigidBody* rb = a.rbHandle.get();
    if (rb && rb->destroyRequested()) rb = nullptr;
    const bool live = !o.destroyRequested() && o.activeInHierarchy();
    // Out of the world and staying out (a template, an inactive object): its
    // colliders count as off whatever their sizes, so there is nothing to compare.
    a.dormant = !live && !a.builtLive && !a.dirty && (rb != nullptr) == a.builtWithBody;
    if (a.dormant) return;
    // Placement and scale are composed from the parents only when something above moved.
    if (const Transform& t = o.transform(); live && t.poseVersion() != a.seenVersion) {
        // Field by field: a whole Pose built on the stack and copied was read back before its parts were written.
        a.seen.position = t.position();
        a.seen.rotation = t.rotation();
        a.seenScale = t.lossyScale();
        a.seenVersion = t.poseVersion();
    }
    const Vector3 scale = live ? a.seenScale : a.builtScale;

    bool rebuild = a.dirty || live != a.builtLive || (rb != nullptr) != a.builtWithBody || scale != a.builtScale;
    if (rb && live && !rebuild) {
        const bool kinematic = rb->isKinematic || !(rb->mass > 0.0f);
        rebuild = kinematic != a.kinematic || (!kinematic && rb->mass != a.builtMass);
    }
    for (std::size_t i = 0; i < a.slots.size() && !rebuild; ++i)
        rebuild = !(KeyOf(*a.slots[i]->collider, a.slots[i]->kind, live) == a.slots[i]->built);
    if (rebuild) {
        Rebuild(a, rb, live, scale);
        return;
    }
    if (!live) return;

    const Pose pose = a.seen;
    if (a.bodyInWorld()) {
        ApplySettings(a, *rb);
        if (!(pose == a.written)) {
            // Moved by the game: a dynamic body jumps there keeping its velocity; a
            // kinematic one gets the velocity of the move (Bullet keeps the old pose).
            a.body->setCenterOfMassTransform(ToBt(pose));
            a.body->activate(true);
            if (forRay) world.updateSingleAabb(a.body.get());  // the step does it for what is awake
            a.written = pose;
        }
        a.velocityBefore = FromBt(a.body->getLinearVelocity());
        a.activeBefore = a.body->isActive();
    }
    if (!(pose == a.placed)) {
        for (const auto& s : a.slots)
            if (s->object) Place(*s, pose, scale, true);
        a.placed = pose;
    }
}

void PhysicsWorld::Impl::Rebuild(Actor& a, RigidBody* rb, bool live, Vector3 scale) {
    RemoveFromWorld(a);
    if (a.body && !rb) DestroyBody(a);                   // the RigidBody went: its colliders turn static
    if (a.body) a.body->setCollisionShape(&emptyShape);  // before the old shapes go
    a.compound.reset();
    a.bodySlots.clear();
    for (const auto& s : a.slots) {
        s->object.reset();
        s->shape.reset();
        s->awake = false;
        s->built = KeyOf(*s->collider, s->kind, live);
    }
    a.builtLive = live;
    a.builtWithBody = rb != nullptr;
    a.builtScale = scale;
    a.dirty = false;
    if (!live) return;

    const Pose pose = PoseOf(*a.object);
    for (const auto& s : a.slots)
        if (s->built.on) s->shape = MakeShape(s->kind, s->built, scale);
    if (rb) BuildBody(a, *rb, pose, scale);
    for (const auto& s : a.slots) {
        if (!s->built.on || (rb && !s->built.trigger)) continue;
        s->object = std::make_unique<btCollisionObject>();
        s->object->setCollisionShape(s->shape.get());
        s->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (s->built.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        s->object->setUserPointer(s.get());
        s->object->setUserIndex(kSlotUser);
        Place(*s, pose, scale, false);
        const int group = !s->built.trigger ? kStaticGroup : rb ? kBodyTriggerGroup : kStaticTriggerGroup;
        world.addCollisionObject(s->object.get(), group, MaskOf(group));
    }
    a.placed = pose;
}

void PhysicsWorld::Impl::BuildBody(Actor& a, RigidBody& rb, const Pose& pose, Vector3 scale) {
    std::vector<Slot*> solids;
    for (const auto& s : a.slots)
        if (s->built.on && !s->built.trigger) solids.push_back(s.get());
    btCollisionShape* shape = &emptyShape;
    if (solids.size() == 1 && solids.front()->built.center == Vector3::zero()) {
        shape = solids.front()->shape.get();
    } else if (!solids.empty()) {
        a.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        for (Slot* s : solids)
            a.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(Scale(s->built.center, scale))),
                                      s->shape.get());
        shape = a.compound.get();
    }
    a.bodySlots = std::move(solids);

    const bool kinematic = rb.isKinematic || !(rb.mass > 0.0f);
    const btScalar mass = kinematic ? 0.0f : rb.mass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic && shape != &emptyShape) shape->calculateLocalInertia(mass, inertia);
    if (!a.body) {
        const Vector3 v = rb.velocity();  // what the game gave it before it joined
        const Vector3 w = rb.angularVelocity();
        a.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        a.body->setUserPointer(&a);
        a.body->setUserIndex(kBodyUser);
        a.backend.body = a.body.get();
        a.backend.gravity = &gravity;
        rb.backend = static_cast<BodyBackend*>(&a.backend);
        a.body->setLinearVelocity(ToBt(v));
        a.body->setAngularVelocity(ToBt(w));
    } else {
        a.body->setCollisionShape(shape);
        a.body->setMassProps(mass, inertia);
    }
    // setMassProps marks a massless body static; ours is kinematic then.
    const int flags =
        a.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    a.body->setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    a.body->setFlags(a.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform t = ToBt(pose);
    a.body->setWorldTransform(t);
    a.body->setInterpolationWorldTransform(t);
    a.body->updateInertiaTensor();
    a.kinematic = kinematic;
    a.builtMass = rb.mass;

    const int group = kinematic ? kKinematicGroup : kDynamicGroup;
    world.addRigidBody(a.body.get(), group, MaskOf(group));
    // After adding: Bullet gives a body the world's gravity as it joins.
    a.body->setGravity(rb.useGravity() ? gravity : btVector3(0, 0, 0));
    a.appliedLocks = 0xFF;
    a.appliedDrag = -1.0f;
    ApplySettings(a, rb);
    a.body->activate(true);
    a.written = pose;
}

void PhysicsWorld::Impl::ApplySettings(Actor& a, const RigidBody& rb) {
    if (rb.drag != a.appliedDrag || rb.angularDrag != a.appliedAngularDrag || step != a.appliedStep) {
        a.body->setDamping(BulletDamping(rb.drag, step), BulletDamping(rb.angularDrag, step));
        a.appliedDrag = rb.drag;
        a.appliedAngularDrag = rb.angularDrag;
        a.appliedStep = step;
    }
    if (rb.rotationLocks != a.appliedLocks) {
        auto free = [&rb](RotationLock axis) {
            return (rb.rotationLocks & static_cast<std::uint8_t>(axis)) ? btScalar(0) : btScalar(1);
        };
        a.backend.lockFactor = btVector3(free(RotationLock::X), free(RotationLock::Y), free(RotationLock::Z));
        a.body->setAngularFactor(a.backend.lockFactor);
        a.body->setAngularVelocity(a.body->getAngularVelocity() *
                                   a.backend.lockFactor);  // the factor only bounds what comes
        a.appliedLocks = rb.rotationLocks;
    }
}

// An own collision object at the object's pose, offset by the collider's centre.
void PhysicsWorld::Impl::Place(Slot& s, const Pose& pose, Vector3 scale, bool moved) {
    const btTransform t(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * Scale(s.built.center, scale)));
    s.object->setWorldTransform(t);
    s.object->setInterpolationWorldTransform(t);
    if (moved) {
        // Something static that moves is kinematic to Bullet, which then wakes the bodies it pushes.
        const int flags = s.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        s.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Awake for the coming step, so that it meets sleeping bodies where it now is.
    s.object->forceActivationState(ACTIVE_TAG);
    if (forRay && s.object->getBroadphaseHandle()) world.updateSingleAabb(s.object.get());
    s.awake = true;
}

void PhysicsWorld::Impl::AfterStep() {
    // A window draws the bodies between their last two steps: it hears which moved, and from where.
    const Engine* e = engine ? engine : Engine::Current();
    MotionBook* motion = e && e->motion().wanted() ? &e->motion() : nullptr;
    if (motion) motion->BeginStep();
    // Only what the step's sync watched can be in the world: a dormant actor has nothing there.
    for (Actor* a : watched) {
        for (const auto& s : a->slots)
            if (s->awake) {
                s->object->forceActivationState(ISLAND_SLEEPING);  // the step has seen it: no work until it moves
                s->awake = false;
            }
        if (!a->bodyInWorld() || a->kinematic) continue;
        if (!a->activeBefore && !a->body->isActive()) continue;  // asleep all along: it has not moved
        Transform& t = a->object->transform();
        const btTransform& bt = a->body->getWorldTransform();
        t.setPosition(FromBt(bt.getOrigin()));
        t.setRotation(FromBt(bt.getRotation()));
        const Pose before = a->written;
        a->written = PoseOf(*a->object);  // as the transform reads it back, so round-off is no move
        if (motion)
            motion->NoteStep(*a->object, {before.position, before.rotation},
                             {a->written.position, a->written.rotation});
    }
}

}  // namespace engine
