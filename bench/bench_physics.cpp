// One fixed physics step (0.02 s) of a road scene of 150 bodies, through the
// engine's PhysicsWorld and, as the baseline, through a bare Bullet world
// holding the same bodies and moved the same way:
//
//   120 unit crates resting on a 12 x 300 road strip, in 24 rows of 5;
//   5 groups of 6 kinematic boxes, each group under a parent object that
//     sways across the road above the crates;
//   the camera's trigger volume (12 x 6 x 30, no body) sweeping back and
//     forth along the road, so that crates keep entering and leaving it;
//   20 coins (static triggers) above the rows.
//
//   BM_EngineStep/0   PhysicsWorld::FixedStep, crates asleep (the common case)
//   BM_BareStep/0     btDiscreteDynamicsWorld::stepSimulation, the same
//   BM_EngineStep/1   crates kept awake: their velocity is set every step,
//   BM_BareStep/1     as the car's steering does (bare: activate())
//
// The engine's extra cost over the bare world is its bookkeeping: reading
// and writing transforms, the teleport and move checks, and the pairs of
// touching colliders with their enter and exit events. The set-up runs 200
// steps first, so the crates have settled (and, resting, fallen asleep).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 200;
constexpr int kRows = 24;
constexpr int kColumns = 5;
constexpr int kGroups = 5;
constexpr int kGroupBoxes = 6;
constexpr int kCoins = 20;

engine::Vector3 CratePosition(int row, int column) { return {-4.0f + 2.0f * column, 0.5f, 5.0f + 12.0f * row}; }
engine::Vector3 GroupPosition(int group, int step) {
    return {3.0f * std::sin(0.05f * step + group), 3.0f, 20.0f + 55.0f * group};
}
engine::Vector3 GroupBoxOffset(int box) { return {-3.75f + 1.5f * box, 0, 0}; }
engine::Vector3 CameraPosition(int step) { return {0, 2, 150.0f + 120.0f * std::sin(0.01f * step)}; }
engine::Vector3 CoinPosition(int coin) { return {0, 2.5f, 11.0f + 14.0f * coin}; }

// The scene through the engine.
class EngineScene {
public:
    EngineScene() {
        engine::SetLogToStderr(false);
        engine_.clock().fixedDeltaTime = kStep;
        world_.Attach(engine_);
        Box(nullptr, {0, -0.5f, 150}, {12, 1, 300}, false);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                crates_.push_back(Box(nullptr, CratePosition(r, c), engine::Vector3::one(), false)
                                      ->AddComponent<engine::RigidBody>());
        for (int g = 0; g < kGroups; ++g) {
            engine::GameObject* group = engine_.CreateObject("Group");
            group->transform().setPosition(GroupPosition(g, 0));
            groups_.push_back(group);
            for (int b = 0; b < kGroupBoxes; ++b) {
                engine::GameObject* box = Box(&group->transform(), {}, engine::Vector3::one(), false);
                box->transform().setLocalPosition(GroupBoxOffset(b));
                box->AddComponent<engine::RigidBody>()->isKinematic = true;
            }
        }
        for (int i = 0; i < kCoins; ++i) Box(nullptr, CoinPosition(i), {0.5f, 0.5f, 0.5f}, true);
        camera_ = Box(nullptr, CameraPosition(0), {12, 6, 30}, true);
        for (int i = 0; i < kWarmUpSteps; ++i) Step(false);
    }
    ~EngineScene() { engine::SetLogToStderr(true); }

    void Step(bool keepAwake) {
        ++step_;
        for (int g = 0; g < kGroups; ++g) groups_[g]->transform().setPosition(GroupPosition(g, step_));
        camera_->transform().setPosition(CameraPosition(step_));
        if (keepAwake)
            for (engine::RigidBody* crate : crates_) crate->setVelocity(crate->velocity());
        world_.FixedStep(kStep);
    }
    int bodies() const { return world_.bodyCount(); }

private:
    engine::GameObject* Box(engine::Transform* parent, engine::Vector3 position, engine::Vector3 size, bool trigger) {
        engine::GameObject* o = engine_.CreateObject("Box", parent);
        o->transform().setPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    engine::PhysicsWorld world_;  // before the engine: it calls the world as it ends
    engine::Engine engine_;
    std::vector<engine::RigidBody*> crates_;
    std::vector<engine::GameObject*> groups_;
    engine::GameObject* camera_ = nullptr;
    int step_ = 0;
};

// The same scene as a plain Bullet program would build it.
class BareScene {
public:
    BareScene() {
        AddBody(road_, 0.0f, {0, -0.5f, 150});
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) crates_.push_back(AddBody(unit_, 1.0f, CratePosition(r, c)));
        for (int g = 0; g < kGroups; ++g)
            for (int b = 0; b < kGroupBoxes; ++b) {
                btRigidBody* box = AddBody(unit_, 0.0f, GroupPosition(g, 0) + GroupBoxOffset(b));
                box->setCollisionFlags(box->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                kinematic_.push_back(box);
            }
        for (int i = 0; i < kCoins; ++i) AddTrigger(coin_, CoinPosition(i));
        camera_ = AddTrigger(cameraShape_, CameraPosition(0));
        for (int i = 0; i < kWarmUpSteps; ++i) Step(false);
    }
    ~BareScene() {
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step(bool keepAwake) {
        ++step_;
        for (int g = 0; g < kGroups; ++g)
            for (int b = 0; b < kGroupBoxes; ++b) {
                btRigidBody* box = kinematic_[static_cast<std::size_t>(g * kGroupBoxes + b)];
                box->setWorldTransform(At(GroupPosition(g, step_) + GroupBoxOffset(b)));
                box->activate(true);
            }
        camera_->setWorldTransform(At(CameraPosition(step_)));
        world_.updateSingleAabb(camera_);
        if (keepAwake)
            for (btRigidBody* crate : crates_) crate->activate(true);
        world_.stepSimulation(kStep, 0);
    }
    int bodies() const { return static_cast<int>(crates_.size() + kinematic_.size()); }

private:
    static btTransform At(engine::Vector3 p) { return btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}); }

    btRigidBody* AddBody(btCollisionShape& shape, float mass, engine::Vector3 p) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        body->setWorldTransform(At(p));
        btRigidBody* raw = body.get();
        world_.addRigidBody(raw);
        objects_.push_back(std::move(body));
        return raw;
    }
    btCollisionObject* AddTrigger(btCollisionShape& shape, engine::Vector3 p) {
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(&shape);
        trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger->setWorldTransform(At(p));
        btCollisionObject* raw = trigger.get();
        world_.addCollisionObject(raw);
        objects_.push_back(std::move(trigger));
        return raw;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape road_{{6, 0.5f, 150}};
    btBoxShape unit_{{0.5f, 0.5f, 0.5f}};
    btBoxShape coin_{{0.25f, 0.25f, 0.25f}};
    btBoxShape cameraShape_{{6, 3, 15}};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;  // after the world: they leave it first
    std::vector<btRigidBody*> crates_;
    std::vector<btRigidBody*> kinematic_;
    btCollisionObject* camera_ = nullptr;
    int step_ = 0;
};

template <class Scene>
void RunSteps(benchmark::State& state) {
    Scene scene;
    const bool keepAwake = state.range(0) != 0;
    for (auto _ : state) scene.Step(keepAwake);
    state.counters["bodies"] = scene.bodies();
}

void BM_EngineStep(benchmark::State& state) { RunSteps<EngineScene>(state); }
void BM_BareStep(benchmark::State& state) { RunSteps<BareScene>(state); }

BENCHMARK(BM_EngineStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
