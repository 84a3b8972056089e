// The physics world on Bullet.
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
#include "engine/physics/physics.h"

#include "engine/physics/collision_groups.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/class_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_backend.h"
#include "engine/physics/contact_book.h"
#include "engine/physics/shape_key.h"
#include "engine/physics/trigger_dispatcher.h"

namespace engine {
namespace {

// A pair starts touching when a contact point comes closer than this, and
// stays touching while Bullet keeps any point between the two (it drops them
// once they are a breaking distance apart): resting bodies jitter by less
// than that, so a box on the road does not touch it again at every step.
constexpr btScalar kTouchingDistance = 0.005f;
constexpr float kSmallestExtent = 1e-4f;  // a zero-sized shape would upset Bullet's margins
constexpr btScalar kBoxMargin = 0.04f;    // Bullet's default, kept inside the box

using namespace physics_groups;  // NOLINT: the world's own table

// What a Bullet object's user pointer points at.
enum UserKind : int { kBodyUser = 1, kSlotUser = 2 };

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
    Vector3 position{};
    Quaternion rotation{};
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

// Bullet damps by v *= (1 - d)^dt, clamped to d <= 1; the game's drag means
// v *= 1 - drag * dt per step. This is the d that gives the same step.
btScalar BulletDamping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    const float keep = 1.0f - drag * dt;
    return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
}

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

const Actor* ActorOf(const btCollisionObject* o) {
    if (!o || !o->getUserPointer()) return nullptr;
    return o->getUserIndex() == kBodyUser ? static_cast<const Actor*>(o->getUserPointer())
                                          : static_cast<const Slot*>(o->getUserPointer())->actor;
}

// The collider of a Bullet object; `child` is the compound child a contact or a ray names.
Slot* SlotOf(const btCollisionObject* o, int child) {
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

// Bullet keeps pools of contact manifolds and collision algorithms, 4096 of
// each by default (3.6 MB). A level has a few hundred pairs near each other at
// most; past a pool's size Bullet allocates each further one on its own.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

}  // namespace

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
    Actor& ActorFor(GameObject& o);
    void DropActor(Actor& a);
    void Scan(const Engine& e);
    void SyncAll(Vector3 worldGravity, bool ray);
    void Sync(Actor& a);
    void Rebuild(Actor& a, RigidBody* rb, bool live, Vector3 scale);
    void BuildBody(Actor& a, RigidBody& rb, const Pose& pose, Vector3 scale);
    void Place(Slot& s, const Pose& pose, Vector3 scale, bool moved);
    void ApplySettings(Actor& a, const RigidBody& rb);
    void RemoveFromWorld(Actor& a);
    void DestroyBody(Actor& a);
    void AfterStep();  // bodies to their transforms; what was placed goes back to sleep
    void Collect();

    // Declared in construction order; the world goes first.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    TriggerDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btEmptyShape emptyShape;  // a body whose colliders are all off
    btVector3 gravity{0, -9.81f, 0};
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<Actor>> actors;  // in the order they came: the world's order
    // The actors that are not dormant, in the same order. Templates and
    // inactive objects are most of the scene's colliders; they are looked at
    // again only when components come or go or something's activation moves.
    std::vector<Actor*> watched;
    bool lookAtAll = true;
    std::uint64_t seenEpoch = 0;
    std::unordered_map<const GameObject*, Actor*> byObject;
    ClassCast<Collider> asCollider;  // every component of the scene is asked: by class
    ClassCast<RigidBody> asRigidBody;
    ContactBook book;
    Engine* engine = nullptr;
    bool scanned = false;
    float step = 0.02f;
    std::uint32_t nextId = 1;
    bool forRay = false;  // syncing for a ray cast: bounds must be right before the next step
};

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
    if (!ZESTRUN_ASSERT(kind, "a collider of a kind the world does not know: add its class to ShapeKindOf (shape_key.cpp)")) {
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
// Keeping Bullet in step with the scene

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

// ---------------------------------------------------------------------------
// Contacts and triggers

ContactBook::Party PartyOf(const Slot& s) {
    return {s.id, s.collider, s.built.trigger, s.actor->bodyInWorld() ? s.actor->velocityBefore : Vector3{}};
}

// The points of manifold `m` between the colliders `a` and `b` (a compound's
// manifold may hold several pairs), normals toward `a`.
void GatherContacts(const btPersistentManifold& m, std::uint32_t a, std::uint32_t b, std::vector<ContactPoint>& out) {
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        if (pt.getDistance() >= kTouchingDistance) continue;
        const Slot* s0 = SlotOf(m.getBody0(), pt.m_index0);
        const Slot* s1 = SlotOf(m.getBody1(), pt.m_index1);
        if (!s0 || !s1 || !((s0->id == a && s1->id == b) || (s0->id == b && s1->id == a))) continue;
        // Bullet's normal points from body 1 toward body 0.
        const Vector3 normal = FromBt(pt.m_normalWorldOnB) * (s0->id == a ? 1.0f : -1.0f);
        out.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal});
    }
}

bool IsCompoundBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyUser && static_cast<const Actor*>(o->getUserPointer())->compound;
}

void PhysicsWorld::Impl::Collect() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (!IsCompoundBody(m->getBody0()) && !IsCompoundBody(m->getBody1())) {
            // One collider each side, the usual case: one note for the whole manifold.
            const Slot* s0 = SlotOf(m->getBody0(), -1);
            const Slot* s1 = SlotOf(m->getBody1(), -1);
            if (!s0 || !s1 || s0->actor == s1->actor) continue;
            bool close = false;
            for (int p = 0; p < m->getNumContacts() && !close; ++p)
                close = m->getContactPoint(p).getDistance() < kTouchingDistance;
            book.Note(PartyOf(*s0), PartyOf(*s1), close, m);
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const Slot* s0 = SlotOf(m->getBody0(), pt.m_index0);
            const Slot* s1 = SlotOf(m->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0->actor == s1->actor) continue;
            book.Note(PartyOf(*s0), PartyOf(*s1), pt.getDistance() < kTouchingDistance, m);
        }
    }
    // The pairs a trigger surely holds, whose test was skipped: touching, as the test would have found.
    // Each collider of a compound body is in the trigger: its bounds lie inside the body's.
    for (const auto& [o0, o1] : dispatcher.held) {
        const int n0 = IsCompoundBody(o0) ? static_cast<int>(ActorOf(o0)->bodySlots.size()) : 1;
        const int n1 = IsCompoundBody(o1) ? static_cast<int>(ActorOf(o1)->bodySlots.size()) : 1;
        for (int c0 = 0; c0 < n0; ++c0)
            for (int c1 = 0; c1 < n1; ++c1) {
                const Slot* s0 = SlotOf(o0, c0);
                const Slot* s1 = SlotOf(o1, c1);
                if (s0 && s1 && s0->actor != s1->actor) book.Note(PartyOf(*s0), PartyOf(*s1), true, nullptr);
            }
    }
    dispatcher.held.clear();
    book.EndStep([](ContactBook::Source source, std::uint32_t a, std::uint32_t b, std::vector<ContactPoint>& out) {
        GatherContacts(*static_cast<const btPersistentManifold*>(source), a, b, out);
    });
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
