// Whole-game benchmarks: the game headless on a data folder of its own, the
// bot playing, at 60 frames per second with the engine's 0.02 s fixed step
// (five steps every six frames).
//
//   BM_LevelFrame/L        one frame of a run of level L, the bot driving in
//                          mode On: the frames from 3 s to 13 s into the run,
//                          over and over (the game is started afresh, untimed,
//                          for each pass; with the same seed it replays
//                          exactly). Levels 21, 101, 191 and 301 have roads of
//                          3, 5, 7 and 10 blocks (301 is the longest road): the
//                          growth of the frame with the road and its bodies.
//   BM_Level301Bot         the bot's share of that frame, on its own: its
//                          look at the scene and its choice of lane (what it
//                          does at the start of every frame while it drives),
//                          repeated on the scene of level 301 held 3 s into
//                          the run. The engine's own cost per frame is
//                          BM_LevelFrame/301 less this.
//   BM_BareBulletLevel/L   the physics alone of the same frames of level L:
//                          a bare btDiscreteDynamicsWorld holding every
//                          collider and body of the live scene 3 s into the
//                          run (shape,
//                          size, pose, mass, kinematic and trigger flags,
//                          gravity, damping, rotation locks), configured as
//                          the engine configures Bullet, and stepped with the
//                          same cadence. What the game moves (the car, the
//                          rig's camera volume, the moving groups, the
//                          turning coins) is moved the same way, and what it
//                          destroys (coins taken, obstacles the camera has
//                          passed) leaves: the 10 s are recorded from the
//                          live run once and replayed, each object placed
//                          where it was whenever its pose changed. Static
//                          colliders and triggers sleep as the engine puts
//                          them: awake only for the step after they were
//                          placed or moved. The ratio of BM_LevelFrame/L to
//                          this is what the engine and the game cost on top
//                          of the physics; over the four roads, both grow
//                          with the road's length and its bodies (counters).
//                          The bare world runs Bullet's own dispatcher: it
//                          tests every pair the engine holds without a test
//                          (a collider wholly inside an upright box trigger,
//                          as the obstacles in the camera's volume are), so
//                          that shortcut shows as the engine's gain.
//   BM_Level1Run           a whole first level: a fresh data folder, the
//                          game started, `autoplay run`, frames until the run
//                          ends; game_s_per_wall_s is the seconds of game
//                          time simulated per second of wall time.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/game_identity.h"
#include "bench/bench_dir.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_groups.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "game/bot/autoplay.h"
#include "game/state/run_state.h"
#include "game/level/road_manager.h"

namespace {

using zestrun::Application;
using zestrun::AutoplayMode;

constexpr int kFps = 60;
constexpr double kFrame = 1.0 / kFps;
constexpr float kStep = 0.02f;              // the engine's fixed step
constexpr int kWarmUpFrames = 180;          // 3 s into the run: the car is on the road's first block
constexpr int kRecordedFrames = 10 * kFps;  // the poses the bare world replays
constexpr double kStartLimit = 30.0;        // game seconds to get from a scene load to a run

// The game as `zestrun --headless --seed 7` runs it, on a fresh data folder
// holding `preset` (integers under their keys, as earlier runs would leave them).
class Game {
public:
    explicit Game(std::initializer_list<std::pair<const char*, int>> preset) {
        engine::SetLogToStderr(false);
        if (dir_.path().empty()) {
            error_ = "no temporary folder could be made";
            return;
        }
        if (preset.size() > 0) {
            if (!engine::EnsureDataDir(dir_.path(), error_)) return;
            auto store = engine::SqliteStore::Open(engine::StoreFile(dir_.path(), zestrun::kDataFolder), error_);
            if (!store) return;
            for (const auto& [key, value] : preset) store->SetInt(key, value);
        }
        zestrun::Options options;
        options.headless = true;
        options.dataDir = dir_.path();
        options.seed = 7;
        options.fps = kFps;
        app_ = std::make_unique<Application>(options);
        if (!app_->Start(error_)) app_.reset();
    }

    bool ok() const { return app_ != nullptr; }
    const std::string& error() const { return error_; }
    Application& app() { return *app_; }
    double now() const { return app_->engine().clock().time; }

    static bool running() {
        const zestrun::RunState* run = engine::Engine::Current()->FindObjectOfType<zestrun::RunState>();
        return run && run->isGameRunning;
    }
    // Frames until a run is on (the bot taps Play); false when none starts in time.
    bool UntilRunning() {
        const double start = now();
        while (!running() && now() - start < kStartLimit) app_->RunFixedFrame();
        return running();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->RunFixedFrame();
    }

private:
    bench::BenchDir dir_;  // outlives the application: the store closes first
    std::string error_;
    std::unique_ptr<Application> app_;
};

// The game on `level`, a new layout, the bot driving: `kWarmUpFrames` into a run.
std::unique_ptr<Game> LevelRun(benchmark::State& state, int level) {
    auto game = std::make_unique<Game>(std::initializer_list<std::pair<const char*, int>>{
        {"NewUser", 1}, {"CurrentLevelNumber", level}, {"NewRoad", 1}});
    if (!game->ok()) {
        state.SkipWithError(("the game did not start: " + game->error()).c_str());
        return nullptr;
    }
    game->app().autoplay()->setMode(AutoplayMode::On);
    if (!game->UntilRunning()) {
        state.SkipWithError("the bot did not start a run");
        return nullptr;
    }
    game->Frames(kWarmUpFrames);
    return game;
}

constexpr int kLongestRoadLevel = 301;

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<Game> game = LevelRun(state, level);
    if (!game) return;
    const zestrun::RoadManager* road = game->app().engine().FindObjectOfType<zestrun::RoadManager>();
    const int blocks = road ? road->noOfRoads() : 0;
    const engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const double bodies = world ? world->bodyCount() : 0;
    const double colliders = world ? world->colliderCount() : 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame == kRecordedFrames) {
            state.PauseTiming();
            game.reset();  // before the next one: one game at a time
            game = LevelRun(state, level);
            frame = 0;
            state.ResumeTiming();
            if (!game) break;
        }
        game->app().RunFixedFrame();
        ++frame;
    }
    state.counters["blocks"] = blocks;
    state.counters["bodies"] = bodies;  // as the timed frames begin; the road thins out behind the camera
    state.counters["colliders"] = colliders;
}

void BM_Level301Bot(benchmark::State& state) {
    const std::unique_ptr<Game> game = LevelRun(state, kLongestRoadLevel);
    if (!game) return;
    zestrun::Autoplay& bot = *game->app().autoplay();
    // Its finger moves are merged while no frame takes them: the queue stays one long.
    for (auto _ : state) bot.BeginFrame();
}

// ---------------------------------------------------------------------------
// The same scene in a bare Bullet world

struct Pose {
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    bool operator==(const Pose&) const = default;
};

btVector3 Bt(engine::Vector3 v) { return {v.x, v.y, v.z}; }
btTransform Bt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(p.position));
}
engine::Vector3 Scaled(engine::Vector3 v, engine::Vector3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// The engine's broadphase groups, so the bare world pairs the same objects.
using namespace engine::physics_groups;  // NOLINT

// Bullet damps by v *= (1 - d)^dt; the engine's drag means v *= 1 - drag * dt per step.
btScalar Damping(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    const float keep = 1.0f - drag * kStep;
    return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / kStep);
}

class BareScene {
public:
    // Takes every enabled collider of the live objects and their bodies, as they stand.
    void Capture(const engine::Engine& e) {
        for (const auto& owned : e.objects()) {
            const engine::GameObject& o = *owned;
            if (o.destroyRequested() || !o.activeInHierarchy()) continue;
            std::vector<const engine::Collider*> solids;
            std::vector<const engine::Collider*> triggers;
            for (const engine::Collider* c : o.GetComponents<engine::Collider>())
                if (c->enabled()) (c->isTrigger ? triggers : solids).push_back(c);
            const engine::RigidBody* rb = o.GetComponent<engine::RigidBody>();
            if (solids.empty() && triggers.empty() && !rb) continue;
            Actor& a = actors_.emplace_back();
            a.object = engine::Handle<engine::GameObject>(const_cast<engine::GameObject*>(&o));
            a.pose = {o.transform().position(), o.transform().rotation()};
            const engine::Vector3 scale = o.transform().lossyScale();
            if (rb) {
                AddBody(a, *rb, solids, scale);
            } else {
                for (const engine::Collider* c : solids) AddStatic(a, *c, scale, kStaticGroup);
            }
            for (const engine::Collider* c : triggers)
                AddStatic(a, *c, scale, rb ? kBodyTriggerGroup : kStaticTriggerGroup);
        }
    }

    // Where the captured objects are after one more frame of the live game, and which are gone.
    void Record() {
        std::vector<Seen> frame;
        frame.reserve(actors_.size());
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            const engine::GameObject* o = actors_[i].object.get();
            if (o && !o->destroyRequested() && o->activeInHierarchy())
                frame.push_back({{o->transform().position(), o->transform().rotation()}, true});
            else
                frame.push_back({recorded_.empty() ? actors_[i].pose : recorded_.back()[i].pose, false});
        }
        recorded_.push_back(std::move(frame));
    }

    // One frame: what the game destroyed leaves (and comes back when the
    // recording starts over), what moved is placed, then the fixed steps the
    // frame's time is owed.
    void Frame() {
        const std::vector<Seen>& seen = recorded_[frame_];
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            Actor& a = actors_[i];
            if (seen[i].live != a.inWorld) SetInWorld(a, seen[i].live);
            if (a.inWorld && !(seen[i].pose == a.pose)) Place(a, seen[i].pose);
        }
        frame_ = (frame_ + 1) % recorded_.size();
        accumulator_ += kFrame;
        while (accumulator_ + 1e-9 >= kStep) {
            accumulator_ -= kStep;
            world_.stepSimulation(kStep, 0);
            for (btCollisionObject* o : awake_) o->forceActivationState(ISLAND_SLEEPING);
            awake_.clear();
            ++steps_;
        }
    }

    int bodies() const { return bodies_; }
    int colliders() const { return colliders_; }
    std::int64_t steps() const { return steps_; }

private:
    struct Shaped {
        std::unique_ptr<btCollisionShape> shape;
        engine::Vector3 offset{};  // the collider's centre, scaled
    };
    struct Static {
        btCollisionObject* object = nullptr;
        engine::Vector3 offset{};  // the collider's centre, scaled
        int group = kStaticGroup;
    };
    struct Actor {
        engine::Handle<engine::GameObject> object;
        Pose pose{};
        btRigidBody* body = nullptr;
        int bodyGroup = kDynamicGroup;
        std::vector<Static> statics;  // its colliders that are not part of the body
        bool inWorld = true;
    };
    struct Seen {
        Pose pose{};
        bool live = true;
    };

    // The engine's shape for a collider on an object of `scale`.
    static Shaped ShapeOf(const engine::Collider& c, engine::Vector3 scale) {
        const engine::Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        auto extent = [](float v) { return std::max(std::fabs(v), 1e-4f); };
        Shaped out;
        out.offset = Scaled(c.center, scale);
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
            const btVector3 half(extent(box->size.x * s.x) * 0.5f, extent(box->size.y * s.y) * 0.5f,
                                 extent(box->size.z * s.z) * 0.5f);
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(std::min(btScalar(0.04f), half.minAxis() * 0.25f));
            out.shape = std::move(shape);
        } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
            out.shape = std::make_unique<btSphereShape>(extent(sphere->radius * std::max({s.x, s.y, s.z})));
        } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
            const float radius = extent(capsule->radius * std::max(s.x, s.z));
            out.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, capsule->height * s.y - 2 * radius));
        } else {
            out.shape = std::make_unique<btEmptyShape>();
        }
        return out;
    }

    void AddBody(Actor& a, const engine::RigidBody& rb, const std::vector<const engine::Collider*>& solids,
                 engine::Vector3 scale) {
        btCollisionShape* shape = &empty_;
        if (solids.size() == 1 && solids.front()->center == engine::Vector3::zero()) {
            shape = Keep(ShapeOf(*solids.front(), scale).shape);
        } else if (!solids.empty()) {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
            for (const engine::Collider* c : solids) {
                Shaped part = ShapeOf(*c, scale);
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(part.offset)),
                                        Keep(std::move(part.shape)));
            }
            shape = Keep(std::move(compound));
        }
        const bool kinematic = rb.isKinematic || !(rb.mass > 0.0f);
        const btScalar mass = kinematic ? 0.0f : rb.mass;
        btVector3 inertia(0, 0, 0);
        if (!kinematic && shape != &empty_) shape->calculateLocalInertia(mass, inertia);
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        if (kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setUserIndex(static_cast<int>(actors_.size()));  // its object, for the pair filter
        body->setWorldTransform(Bt(a.pose));
        body->setInterpolationWorldTransform(Bt(a.pose));
        body->setLinearVelocity(Bt(rb.velocity()));
        body->setAngularVelocity(Bt(rb.angularVelocity()));
        const int group = kinematic ? kKinematicGroup : kDynamicGroup;
        world_.addRigidBody(body.get(), group, MaskOf(group));
        // After adding: a body takes the world's gravity as it joins.
        body->setGravity(rb.useGravity() ? world_.getGravity() : btVector3(0, 0, 0));
        body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        auto free = [&rb](engine::RotationLock axis) {
            return (rb.rotationLocks & static_cast<std::uint8_t>(axis)) ? btScalar(0) : btScalar(1);
        };
        body->setAngularFactor(
            btVector3(free(engine::RotationLock::X), free(engine::RotationLock::Y), free(engine::RotationLock::Z)));
        a.body = body.get();
        a.bodyGroup = group;
        objects_.push_back(std::move(body));
        ++bodies_;
        colliders_ += static_cast<int>(solids.size());
    }

    void AddStatic(Actor& a, const engine::Collider& c, engine::Vector3 scale, int group) {
        Shaped shaped = ShapeOf(c, scale);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(Keep(std::move(shaped.shape)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setUserIndex(static_cast<int>(actors_.size()));
        object->setWorldTransform(Offset(a.pose, shaped.offset));
        world_.addCollisionObject(object.get(), group, MaskOf(group));
        Wake(object.get());
        a.statics.push_back({object.get(), shaped.offset, group});
        objects_.push_back(std::move(object));
        ++colliders_;
    }

    static btTransform Offset(const Pose& pose, engine::Vector3 offset) {
        return Bt(Pose{pose.position + pose.rotation * offset, pose.rotation});
    }

    // Where the game put it: a body jumps there and wakes; a static collider
    // that moves is kinematic to Bullet and wakes what it pushes.
    void Place(Actor& a, const Pose& pose) {
        a.pose = pose;
        if (a.body) {
            a.body->setCenterOfMassTransform(Bt(pose));
            a.body->activate(true);
        }
        for (const Static& s : a.statics) {
            s.object->setWorldTransform(Offset(pose, s.offset));
            s.object->setCollisionFlags((s.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
            Wake(s.object);
            world_.updateSingleAabb(s.object);
        }
    }

    void SetInWorld(Actor& a, bool in) {
        a.inWorld = in;
        if (a.body) {
            if (in)
                world_.addRigidBody(a.body, a.bodyGroup, MaskOf(a.bodyGroup));
            else
                world_.removeRigidBody(a.body);
        }
        for (const Static& s : a.statics) {
            if (in) {
                world_.addCollisionObject(s.object, s.group, MaskOf(s.group));
                Wake(s.object);
            } else
                world_.removeCollisionObject(s.object);
        }
    }

    // A static collider or trigger is awake for the step after it was placed, then sleeps.
    void Wake(btCollisionObject* o) {
        o->forceActivationState(ACTIVE_TAG);
        awake_.push_back(o);
    }

    template <class Shape>
    btCollisionShape* Keep(std::unique_ptr<Shape> shape) {
        shapes_.push_back(std::move(shape));
        return shapes_.back().get();
    }

    // Configured as the engine configures it: pools of 512 manifolds and
    // algorithms, Bullet's sphere-box test for spheres against boxes, bounds
    // refreshed only for what is awake or moved.
    struct Configured {
        Configured() {
            boxSphere.m_swapped = true;
            dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        }
        static btDefaultCollisionConstructionInfo Pools() {  // the engine's pool sizes
            btDefaultCollisionConstructionInfo info;
            info.m_defaultMaxPersistentManifoldPoolSize = 512;
            info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
            return info;
        }
        btDefaultCollisionConfiguration configuration{Pools()};
        btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
        btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
        btCollisionDispatcher dispatcher{&configuration};
    };
    // As the engine filters pairs: the groups' masks, then an object never
    // pairs with itself (the camera's volume with its own body).
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            return static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex() !=
                   static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
        }
    };
    struct World {
        explicit World(Configured& c) : world(&c.dispatcher, &broadphase, &solver, &c.configuration) {
            world.getPairCache()->setOverlapFilterCallback(&filter);
            world.setForceUpdateAllAabbs(false);
            world.setGravity(btVector3(0, -9.81f, 0));
        }
        ~World() {
            for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
                world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        PairFilter filter;
        btDiscreteDynamicsWorld world;
    };

    Configured configured_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    btEmptyShape empty_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    World bullet_{configured_};  // last: it lets go of the objects before they go
    btDiscreteDynamicsWorld& world_ = bullet_.world;
    std::vector<Actor> actors_;
    std::vector<btCollisionObject*> awake_;  // static objects placed since the last step
    std::vector<std::vector<Seen>> recorded_;
    std::size_t frame_ = 0;
    double accumulator_ = 0.0;
    std::int64_t steps_ = 0;
    int bodies_ = 0;
    int colliders_ = 0;
};

void BM_BareBulletLevel(benchmark::State& state) {
    BareScene bare;
    {
        const std::unique_ptr<Game> game = LevelRun(state, static_cast<int>(state.range(0)));
        if (!game) return;
        bare.Capture(game->app().engine());
        for (int i = 0; i < kRecordedFrames; ++i) {
            game->app().RunFixedFrame();
            bare.Record();
        }
    }
    for (int i = 0; i < kFps; ++i) bare.Frame();  // a second to settle what the capture left mid-motion
    const std::int64_t stepsBefore = bare.steps();
    for (auto _ : state) bare.Frame();
    state.counters["bodies"] = bare.bodies();
    state.counters["colliders"] = bare.colliders();
    state.counters["steps_per_frame"] =
        state.iterations() ? static_cast<double>(bare.steps() - stepsBefore) / static_cast<double>(state.iterations())
                           : 0.0;
}

// ---------------------------------------------------------------------------
// A whole level

void BM_Level1Run(benchmark::State& state) {
    double gameSeconds = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        auto game = std::make_unique<Game>(std::initializer_list<std::pair<const char*, int>>{});
        if (!game->ok()) {
            state.SkipWithError(("the game did not start: " + game->error()).c_str());
            break;
        }
        bool ended = false;
        game->app().autoplay()->onRunEnded = [&ended](const zestrun::RunResult&) { ended = true; };
        game->app().autoplay()->setMode(AutoplayMode::Run);
        while (!ended && game->now() < 120.0) {
            game->app().RunFixedFrame();
            ++frames;
        }
        gameSeconds += game->now();
        state.PauseTiming();  // closing the game and removing its folder is not the run
        game.reset();
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the run did not end within 120 s of game time");
            break;
        }
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LevelFrame)->Arg(21)->Arg(101)->Arg(191)->Arg(kLongestRoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level301Bot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletLevel)->Arg(21)->Arg(101)->Arg(191)->Arg(kLongestRoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1Run)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
