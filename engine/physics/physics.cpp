// The physics world on Bullet: its public face, and the components coming and going.
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "physics_local.h"

namespace engine {
using namespace bullet;  // NOLINT: the world's own types

namespace {

// The nearest hit, any object: everything in the world is enabled.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;  // a compound's child
        return r.m_hitFraction;
    }
};

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

}  // namespace

PhysicsWorld::Impl::~Impl() {
    // Bullet objects leave the world before they are deleted; live components forget this world.
    for (const auto& a : actors) {
        RemoveFromWorld(*a);
        DestroyBody(*a);
        for (const auto& s : a->slots)
            if (Collider* c = s->handle.get()) c->backend = nullptr;
    }
    actors.clear();
}

// ---------------------------------------------------------------------------
// Components in and out

void PhysicsWorld::Impl::Adopt(Component& c) {
    auto* collider = asCollider(c);
    auto* rb = collider ? nullptr : asRigidBody(c);
    if ((!collider && !rb) || c.destroyRequested() || !c.gameObject()) return;
    Actor& a = ActorFor(*c.gameObject());
    if (rb) {
        if (a.rb == rb) return;
        if (a.rbHandle) {
            LogWarning("PHYSICS", "'" + a.object->name() +
                                      "' has a second RigidBody; an object has one body: the first one is used");
            return;
        }
        a.rbHandle = rb;
        a.rb = rb;
        a.dirty = true;
        lookAtAll = true;
        return;
    }
    for (const auto& s : a.slots)
        if (s->collider == collider) return;
    const std::optional<ShapeKind> kind = ShapeKindOf(*collider);
    if (!ZESTRUN_ASSERT(kind,
                        "a collider of a kind the world does not know: add its class to ShapeKindOf (shape_key.cpp)")) {
        LogWarning("PHYSICS", "'" + a.object->name() + "' has a collider of a kind the world does not know; ignored");
        return;
    }
    auto slot = std::make_unique<Slot>();
    slot->kind = *kind;
    slot->id = nextId++;
    slot->handle = collider;
    slot->collider = collider;
    slot->actor = &a;
    collider->backend = slot.get();
    a.slots.push_back(std::move(slot));
    a.dirty = true;
    lookAtAll = true;
}

Actor& PhysicsWorld::Impl::ActorFor(GameObject& o) {
    if (const auto it = byObject.find(&o); it != byObject.end()) {
        if (it->second->handle.get() == &o) return *it->second;
        DropActor(*it->second);  // an object deleted while this world was not told, its address reused
    }
    auto a = std::make_unique<Actor>();
    a->handle = &o;
    a->object = &o;
    Actor& ref = *a;
    actors.push_back(std::move(a));
    byObject[&o] = &ref;
    lookAtAll = true;
    return ref;
}

void PhysicsWorld::Impl::DropActor(Actor& a) {
    RemoveFromWorld(a);
    DestroyBody(a);
    for (const auto& s : a.slots) {
        book.Forget(s->id);
        if (Collider* c = s->handle.get()) c->backend = nullptr;
    }
    if (const auto it = byObject.find(a.object); it != byObject.end() && it->second == &a) byObject.erase(it);
    std::erase(watched, &a);
    lookAtAll = true;
    std::erase_if(actors, [&a](const auto& p) { return p.get() == &a; });
}

void PhysicsWorld::Impl::Scan(const Engine& e) {
    scanned = true;
    for (const auto& o : e.objects())
        for (const auto& c : o->components()) Adopt(*c);
}

// ---------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { Worlds().push_back(this); }

PhysicsWorld::~PhysicsWorld() { std::erase(Worlds(), this); }

PhysicsWorld* PhysicsWorld::current() { return Worlds().empty() ? nullptr : Worlds().back(); }

void PhysicsWorld::Attach(Engine& engine) {
    if (impl_->engine == &engine) return;
    impl_->engine = &engine;
    engine.AddSystem(this);
    impl_->Scan(engine);
}

void PhysicsWorld::OnComponentAdded(Component& component) { impl_->Adopt(component); }

void PhysicsWorld::OnComponentRemoved(Component& component) {
    const GameObject* o = component.gameObject();
    const auto it = o ? impl_->byObject.find(o) : impl_->byObject.end();
    if (it == impl_->byObject.end()) return;
    Actor& a = *it->second;
    if (&component == a.rb) {
        impl_->DestroyBody(a);
        a.rb = nullptr;
        a.rbHandle = {};
        a.dirty = true;
        impl_->lookAtAll = true;
    } else if (auto* c = impl_->asCollider(component)) {
        const auto slot = std::find_if(a.slots.begin(), a.slots.end(), [c](const auto& s) { return s->collider == c; });
        if (slot == a.slots.end()) return;
        impl_->RemoveFromWorld(a);  // the body's shape may hold this collider's
        if (a.body) a.body->setCollisionShape(&impl_->emptyShape);
        a.compound.reset();
        a.bodySlots.clear();
        impl_->book.Forget((*slot)->id);
        c->backend = nullptr;
        a.slots.erase(slot);
        a.dirty = true;
        impl_->lookAtAll = true;
    } else {
        return;
    }
    if (a.slots.empty() && !a.rb) impl_->DropActor(a);
}

void PhysicsWorld::FixedStep(float seconds) {
    Impl& w = *impl_;
    if (seconds > 0.0f) w.step = seconds;
    w.SyncAll(gravity, false);
    if (!(seconds > 0.0f)) return;
    w.world.stepSimulation(seconds, 0);  // exactly one internal step of `seconds`
    w.AfterStep();
    w.Collect();
    w.book.Deliver();
}

void PhysicsWorld::Render() {
    // Destroyed objects are deleted right after this phase: the other side of
    // each of their triggers hears the exit now, while both still exist.
    impl_->book.ReleaseGone();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    hit = {};
    const float length = direction.magnitude();
    if (!(length > 1e-6f) || !(maxDistance >= 0.0f)) return false;
    Impl& w = *impl_;
    w.SyncAll(gravity, true);
    const Vector3 dir = direction / length;

    // Clip the ray to the bounds of everything in the world: a ray of
    // "unlimited" length would lose all precision in Bullet's floats.
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    float t0 = 0.0f;
    float t1 = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float enter = (lo[axis] - o[axis]) / d[axis];
        float leave = (hi[axis] - o[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    if (t0 > t1) return false;
    // A ray that starts right on a surface may not see it: start a little outside the bounds.
    t0 = std::max(0.0f, t0 - 1.0f);
    t1 = std::min(maxDistance, t1 + 1.0f);

    NearestRay ray;
    w.world.rayTest(ToBt(origin + dir * t0), ToBt(origin + dir * t1), ray);
    if (!ray.hasHit()) return false;
    const Slot* slot = SlotOf(ray.m_collisionObject, ray.child);
    if (!slot) return false;
    hit.collider = slot->collider;
    hit.distance = t0 + ray.m_closestHitFraction * (t1 - t0);
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(ray.normal.safeNormalize());
    return true;
}

int PhysicsWorld::bodyCount() const {
    int count = 0;
    for (const auto& a : impl_->actors) count += a->bodyInWorld() ? 1 : 0;
    return count;
}

int PhysicsWorld::colliderCount() const {
    int count = 0;
    for (const auto& a : impl_->actors) {
        if (a->bodyInWorld()) count += static_cast<int>(a->bodySlots.size());
        for (const auto& s : a->slots) count += s->object && s->object->getBroadphaseHandle() ? 1 : 0;
    }
    return count;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) {
    const PhysicsWorld* world = PhysicsWorld::current();
    if (!world) {
        hit = {};
        return false;
    }
    return world->Raycast(origin, direction, hit, maxDistance);
}

}  // namespace engine
