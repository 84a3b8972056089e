// The physics world's own types, shared by its source files (physics.cpp,
// physics_sync.cpp, physics_contacts.cpp) and seen by no other layer.
//
// Every object with a RigidBody or a collider is an Actor. A rigid body is
// one btRigidBody whose shape is its object's solid colliders (a compound
// when there are several or one sits off-centre); every static collider and
// every trigger is a btCollisionObject of its own that follows its object.
// Bullet objects are made lazily at the first step after a component comes
// (the scene sets a collider's size after AddComponent), and remade when a
// collider is switched, resized or rescaled; a body keeps its velocity
// through that. Pairs of touching colliders are tracked by collider, across
// steps, to give each enter and exit exactly once. A collider wholly inside
// an upright box trigger is noted as touching it without Bullet's test
// (trigger_dispatcher.h): the camera's volume holds most of the road's.
//
// Sleeping matters for the cost: resting bodies sleep (Bullet's rule), and
// static colliders and triggers are awake only in the step after they were
// placed or moved, so a still scene costs little more than its moving parts.
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/class_cast.h"
#include "engine/core/game_object.h"
#include "engine/physics/body_backend.h"
#include "engine/physics/contact_book.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_key.h"
#include "engine/physics/trigger_dispatcher.h"

namespace engine {
namespace bullet {

// What a Bullet object's user pointer points at.
enum UserKind : int { kBodyUser = 1, kSlotUser = 2 };

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
    Vector3 position{};
    Quaternion rotation{};
    bool operator==(const Pose&) const = default;
};

inline Pose PoseOf(const GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

struct Actor;

// One collider in the world.
struct Slot {
    std::uint32_t id = 0;  // pairs are keyed and ordered by these
    Handle<Collider> handle;
    Collider* collider = nullptr;
    ShapeKind kind = ShapeKind::Box;
    Actor* actor = nullptr;
    ShapeKey built;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // its own object: a static collider or a trigger
    bool awake = false;                         // its own object was placed or moved since the last step
};

// The world's side of a RigidBody, behind RigidBody::backend.
struct BulletBody final : BodyBackend {
    btRigidBody* body = nullptr;
    const btVector3* gravity = nullptr;
    btVector3 lockFactor{1, 1, 1};  // 0 on the locked axes

    Vector3 velocity() const override { return FromBt(body->getLinearVelocity()); }
    Vector3 angularVelocity() const override { return FromBt(body->getAngularVelocity()); }
    void setVelocity(Vector3 v) override {
        body->setLinearVelocity(ToBt(v));
        body->activate(true);
    }
    void setAngularVelocity(Vector3 w) override {
        body->setAngularVelocity(ToBt(w) * lockFactor);
        body->activate(true);
    }
    void setUseGravity(bool on) override {
        body->setGravity(on ? *gravity : btVector3(0, 0, 0));
        body->activate(true);  // a sleeping body would not notice
    }
};

// One object with physics components.
struct Actor {
    Handle<GameObject> handle;
    GameObject* object = nullptr;
    Handle<RigidBody> rbHandle;
    RigidBody* rb = nullptr;
    std::vector<std::unique_ptr<Slot>> slots;

    std::unique_ptr<btRigidBody> body;          // made when a live object first has a RigidBody
    std::unique_ptr<btCompoundShape> compound;  // the body's shape when it is not one centred collider
    std::vector<Slot*> bodySlots;               // the body's colliders, in compound child order
    BulletBody backend;

    bool dirty = true;     // components came or went: remake at the next sync
    bool dormant = false;  // out of the world at the last sync, and nothing to compare
    bool builtLive = false;
    bool builtWithBody = false;
    bool kinematic = false;
    float builtMass = 0.0f;
    Vector3 builtScale = Vector3::one();
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    float appliedStep = 0.0f;
    std::uint8_t appliedLocks = 0xFF;
    Pose written;  // the body's pose as the world last took or wrote it
    Pose placed;   // the object's pose when its own collision objects were placed
    // The object's pose and scale as last taken, at its transform's pose version `seenVersion` (0: none yet).
    Pose seen;
    Vector3 seenScale{};
    std::uint64_t seenVersion = 0;
    Vector3 velocityBefore{};
    bool activeBefore = false;

    bool bodyInWorld() const { return body && body->getBroadphaseHandle(); }
};

inline const Actor* ActorOf(const btCollisionObject* o) {
    if (!o || !o->getUserPointer()) return nullptr;
    return o->getUserIndex() == kBodyUser ? static_cast<const Actor*>(o->getUserPointer())
                                          : static_cast<const Slot*>(o->getUserPointer())->actor;
}

// The collider of a Bullet object; `child` is the compound child a contact or a ray names.
inline Slot* SlotOf(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kSlotUser) return static_cast<Slot*>(o->getUserPointer());
    const auto* actor = static_cast<const Actor*>(o->getUserPointer());
    if (!actor || actor->bodySlots.empty()) return nullptr;
    if (actor->compound && child >= 0 && child < static_cast<int>(actor->bodySlots.size()))
        return actor->bodySlots[static_cast<std::size_t>(child)];
    return actor->bodySlots.front();
}

// Group masks first; then an object never pairs with itself (a body with its own trigger).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject)) !=
               ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Bullet keeps pools of contact manifolds and collision algorithms, 4096 of
// each by default (3.6 MB). A level has a few hundred pairs near each other at
// most; past a pool's size Bullet allocates each further one on its own.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace bullet

struct PhysicsWorld::Impl {
    Impl() {
        // Bullet's default table leaves sphere against box to the general convex test, whose
        // deep-penetration search costs ten times as much for a ball inside a volume.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping objects keep their bounds; what moves is refreshed where it is moved.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(gravity);
    }
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Adopt(Component& c);
    bullet::Actor& ActorFor(GameObject& o);
    void DropActor(bullet::Actor& a);
    void Scan(const Engine& e);
    void SyncAll(Vector3 worldGravity, bool ray);
    void Sync(bullet::Actor& a);
    void Rebuild(bullet::Actor& a, RigidBody* rb, bool live, Vector3 scale);
    void BuildBody(bullet::Actor& a, RigidBody& rb, const bullet::Pose& pose, Vector3 scale);
    void Place(bullet::Slot& s, const bullet::Pose& pose, Vector3 scale, bool moved);
    void ApplySettings(bullet::Actor& a, const RigidBody& rb);
    void RemoveFromWorld(bullet::Actor& a);
    void DestroyBody(bullet::Actor& a);
    void AfterStep();  // bodies to their transforms; what was placed goes back to sleep
    void Collect();

    // Declared in construction order; the world goes first.
    btDefaultCollisionConfiguration configuration{bullet::PoolSizes()};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    TriggerDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bullet::PairFilter filter;
    btEmptyShape emptyShape;  // a body whose colliders are all off
    btVector3 gravity{0, -9.81f, 0};
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<bullet::Actor>> actors;  // in the order they came: the world's order
    // The actors that are not dormant, in the same order. Templates and
    // inactive objects are most of the scene's colliders; they are looked at
    // again only when components come or go or something's activation moves.
    std::vector<bullet::Actor*> watched;
    bool lookAtAll = true;
    std::uint64_t seenEpoch = 0;
    std::unordered_map<const GameObject*, bullet::Actor*> byObject;
    ClassCast<Collider> asCollider;  // every component of the scene is asked: by class
    ClassCast<RigidBody> asRigidBody;
    ContactBook book;
    Engine* engine = nullptr;
    bool scanned = false;
    float step = 0.02f;
    std::uint32_t nextId = 1;
    bool forRay = false;  // syncing for a ray cast: bounds must be right before the next step
};

}  // namespace engine
