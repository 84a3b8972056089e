// Rigid bodies: gravity, velocity, damping, rotation locks, and the two-way
// sync between bodies and transforms; which objects are in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Quaternion;
using engine::RotationLock;

// Each test builds a small scene, runs a counted number of physics steps and compares transforms,
// velocities and the world's body and collider counts with values worked out by hand. A step is
// 0.02 s, so Steps(10) covers 0.2 s, and the expected numbers depend on that. What is set before
// the first Steps call is taken up as the body joins the world; what is set later has to reach a
// body already in it, and several tests cover both sides of that line. Tests share the fixture's
// engine and world, except LateWorldTest, which makes its own to control when they meet.
constexpr float kRestY = 0.5f;  // a unit box resting on the road

// Each shape against the road's box takes its own contact algorithm.
struct SettleCase {
    // Becomes the test's name suffix through the generator lambda, so it has to be unique in the
    // suite and made of letters, digits or underscores.
    const char* name;
    enum { Box, Sphere, Capsule } shape;
    float restY;  // of the object's origin, on the road's top face at y = 0
};

class SettleTest : public PhysicsTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, BodyFallsAndSettlesOnStaticBox) {
    Road();
    GameObject* o = Object("Falling", {0, 3, 0});
    switch (GetParam().shape) {
        case SettleCase::Box:
            o->AddComponent<BoxCollider>();
            break;
        case SettleCase::Sphere:
            o->AddComponent<engine::SphereCollider>();
            break;
        case SettleCase::Capsule:
            o->AddComponent<engine::CapsuleCollider>();
            break;
    }
    // Added after the collider, with both in place before the first step, so the body joins the
    // world with its shape.
    RigidBody* body = o->AddComponent<RigidBody>();
    body->rotationLocks = static_cast<std::uint8_t>(RotationLock::All);  // the capsule stays standing
    Steps(10);
    EXPECT_LT(o->transform().position().y, 3.0f);
    EXPECT_LT(body->velocity().y, -1.0f);  // about g * 0.2 s

    Steps(140);
    EXPECT_NEAR(o->transform().position().y, GetParam().restY, 0.02f);
    EXPECT_TRUE(Near(body->velocity(), Vector3::zero(), 0.05f));
}

// Colliders keep their default sizes, so restY is half the default height: 0.5 for the box and the
// sphere, 1.0 for the capsule standing upright.
INSTANTIATE_TEST_SUITE_P(Physics, SettleTest,
                         ::testing::Values(SettleCase{"Box", SettleCase::Box, kRestY},
                                           SettleCase{"Sphere", SettleCase::Sphere, 0.5f},
                                           SettleCase{"Capsule", SettleCase::Capsule, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bullet resets a body's gravity as it joins the world and ignores a gravity
// change while the body sleeps: both would leave a switched-off body falling
// or a switched-on one floating.
enum class GravityOff { BeforeJoining, AfterJoining, AfterJoiningThenAsleep };

class GravitySwitchTest : public PhysicsTest, public ::testing::WithParamInterface<GravityOff> {};

// Checks both directions on one body: with gravity off it must hold its height exactly, and once
// gravity is on again it must fall, even from sleep.
TEST_P(GravitySwitchTest, OffFloatsAndOnAgainFalls) {
    RigidBody* body = BodyBox("Floater", {0, 5, 0});
    // Has to come before the first step, since joining the world is what would overwrite the
    // setting.
    if (GetParam() == GravityOff::BeforeJoining) body->setUseGravity(false);
    Steps(1);
    if (GetParam() != GravityOff::BeforeJoining) {
        body->setUseGravity(false);
        body->setVelocity(Vector3::zero());  // what the first step gave it
        // The first step ran with gravity on and lowered the body a little, so it is put back to
        // make the exact comparison with 5 valid.
        body->transform().setPosition({0, 5, 0});
    }
    // 200 steps are 4 s, well past the sleeping time; 30 steps are 0.6 s, so in the other cases
    // the body is still awake when gravity returns.
    Steps(GetParam() == GravityOff::AfterJoiningThenAsleep ? 200 : 30);  // Bullet sleeps after 2 s at rest
    EXPECT_FLOAT_EQ(body->transform().position().y, 5.0f);
    EXPECT_FALSE(body->useGravity());

    body->setUseGravity(true);
    // In 0.2 s the body gains about 1.96 units per second and drops about 0.2 units, which clears
    // both limits below.
    Steps(10);
    EXPECT_LT(body->transform().position().y, 4.9f);
    EXPECT_LT(body->velocity().y, -1.5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, GravitySwitchTest,
                         ::testing::Values(GravityOff::BeforeJoining, GravityOff::AfterJoining,
                                           GravityOff::AfterJoiningThenAsleep));

TEST_F(PhysicsTest, WorldGravityChangeReachesBodiesThatUseGravity) {
    RigidBody* falling = BodyBox("Falling", {0, 5, 0});
    RigidBody* floating = BodyBox("Floating", {3, 5, 0});
    floating->setUseGravity(false);
    // Points upward, so a body that follows the world's gravity rises. One still using the default
    // would fall, and the check on its height would fail.
    world.gravity = {0, 9.81f, 0};
    Steps(10);
    EXPECT_GT(falling->transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
}

// The game's drag is v *= 1 - drag * dt per step; Bullet's own damping would
// clamp any drag above 1 to stopping dead.
struct DragCase {
    const char* name;
    float drag;
    // Factor on the velocity after one step, 1 - drag * 0.02, not below zero: drag 0.5 gives 0.99,
    // drag 10 gives 0.8, and drag 60 would give -0.2 and so gives 0.
    float keptPerStep;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Sets the velocity once before the body joins and once while it is in the world, because both
// paths must keep it apart from the drag.
TEST_P(DragTest, VelocitySetByCodeIsKeptButForDrag) {
    RigidBody* body = BodyBox("Puck", {0, 1, 0});
    body->setUseGravity(false);
    body->drag = GetParam().drag;
    body->setVelocity({3, 0, 4});  // before it joins: kept for it
    Steps(1);
    const Vector3 expected = Vector3{3, 0, 4} * GetParam().keptPerStep;
    EXPECT_TRUE(Near(body->velocity(), expected, 1e-3f));

    body->setVelocity({0, 0, 5});  // in the world
    Steps(2);
    // Two steps multiply the factor twice: for drag 10, 5 * 0.8 * 0.8 = 3.2.
    EXPECT_TRUE(Near(body->velocity(), {0, 0, 5 * GetParam().keptPerStep * GetParam().keptPerStep}, 1e-3f));
    // With a factor of 0 the body must not have moved at all, which holds only if drag is applied
    // before the step moves the body.
    EXPECT_EQ(body->transform().position().z > 0.0f, GetParam().keptPerStep > 0.0f);  // it moves as it goes
}

INSTANTIATE_TEST_SUITE_P(Physics, DragTest,
                         ::testing::Values(DragCase{"None", 0.0f, 1.0f}, DragCase{"Half", 0.5f, 0.99f},
                                           DragCase{"Strong", 10.0f, 0.8f}, DragCase{"Stops", 60.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicAndMasslessBodiesIgnoreGravityAndFollowTheirTransform) {
    RigidBody* kinematic = BodyBox("Kinematic", {0, 2, 0});
    kinematic->isKinematic = true;
    RigidBody* massless = BodyBox("Massless", {3, 2, 0});
    massless->mass = 0.0f;
    // A body under gravity would drop about 0.8 units in these 0.4 s, so an unchanged height is a
    // clear result.
    Steps(20);
    EXPECT_FLOAT_EQ(kinematic->transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(massless->transform().position().y, 2.0f);

    // From here the transform leads: the step must take over the new place and must not write the
    // old one back.
    kinematic->transform().setPosition({0, 2, 1});
    massless->transform().setPosition({3, 2, -1});
    Steps(1);
    EXPECT_TRUE(Near(kinematic->transform().position(), {0, 2, 1}, 1e-6f));
    EXPECT_TRUE(Near(massless->transform().position(), {3, 2, -1}, 1e-6f));
}

TEST_F(PhysicsTest, KinematicBodyMovedByCodePushesDynamicBodies) {
    Road();
    RigidBody* crate = BodyBox("Crate", {0, kRestY, 0});
    RigidBody* pusher = BodyBox("Pusher", {-2, kRestY, 0});
    pusher->isKinematic = true;
    // Lets the crate come to rest on the road before it is pushed.
    Steps(10);
    // The pusher travels 2 units, from x = -2 to 0. The gap between the faces is 1 unit, so it
    // meets the crate after about 25 steps, and its front face ends at 0.5 with the crate's centre
    // beyond it.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.04f, 0, 0});  // 2 units per second
        Steps(1);
    }
    EXPECT_GT(crate->transform().position().x, 0.5f);
    EXPECT_GT(crate->transform().position().x, pusher->transform().position().x);
}

struct LockCase {
    const char* name;
    // Bit mask of RotationLock values; 0 locks nothing.
    std::uint8_t locks;
    Vector3 spin;      // radians per second
    bool turnsAboutY;  // the yaw the car must never get
    bool turnsAtAll;
};

class RotationLockTest : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(RotationLockTest, LockedAxesDoNotTurn) {
    RigidBody* body = BodyBox("Car", {0, 2, 0});
    body->setUseGravity(false);
    body->rotationLocks = GetParam().locks;
    // Without angular drag, only the locks can take spin away.
    body->angularDrag = 0.0f;
    body->setAngularVelocity(GetParam().spin);
    Steps(20);
    const Quaternion q = body->transform().rotation();
    const Vector3 forward = q * Vector3::forward();
    // A yaw swings the forward vector sideways: 2 radians per second for 0.4 s gives forward.x =
    // sin(0.8), about 0.72. A roll about z leaves forward where it is, so YawLockedRolls passes
    // with no yaw while still turning.
    EXPECT_EQ(std::abs(forward.x) > 1e-3f, GetParam().turnsAboutY) << "forward.x " << forward.x;
    // The absolute value of w is the cosine of half the turn, so it is 1 only when there is no
    // turn. The sign is dropped because q and -q are the same rotation.
    EXPECT_EQ(std::abs(q.w) < 1.0f - 1e-6f, GetParam().turnsAtAll);
    if (GetParam().locks & static_cast<std::uint8_t>(RotationLock::Y)) {
        // Exactly zero, not merely small: any remainder would build up into a yaw over time.
        EXPECT_EQ(body->angularVelocity().y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RotationLockTest,
    ::testing::Values(LockCase{"Free", 0, {0, 2, 0}, true, true},
                      LockCase{"YawLocked", static_cast<std::uint8_t>(RotationLock::Y), {0, 2, 0}, false, false},
                      LockCase{"YawLockedRolls", static_cast<std::uint8_t>(RotationLock::Y), {0, 2, 1}, false, true},
                      LockCase{"AllLocked", static_cast<std::uint8_t>(RotationLock::All), {1, 2, 3}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LockedBodyLandsWithoutTipping) {
    Road();
    RigidBody* body = BodyBox("Car", {0, 2, 0});
    body->rotationLocks = static_cast<std::uint8_t>(RotationLock::All);
    const Quaternion tilted = Quaternion::Euler(0, 0, 30);  // lands on an edge
    body->transform().setRotation(tilted);
    Steps(100);
    const Quaternion q = body->transform().rotation();
    // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation, so
    // the body has kept its 30 degree tilt through the landing.
    EXPECT_NEAR(std::abs(q.x * tilted.x + q.y * tilted.y + q.z * tilted.z + q.w * tilted.w), 1.0f, 1e-6f);
    // Shows that it did land: a unit box tilted by 30 degrees rests with its centre at about 0.5 *
    // (cos 30 + sin 30) = 0.68.
    EXPECT_LT(body->transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBodyKeepingItsVelocity) {
    RigidBody* body = BodyBox("Car", {0, 1, 0});
    body->setUseGravity(false);
    body->setVelocity({0, 0, 5});
    Steps(5);
    EXPECT_NEAR(body->transform().position().z, 0.5f, 1e-4f);

    body->transform().setPosition({4, 1, 20});
    Steps(1);
    // The step starts from the new place and adds its own motion, 5 * 0.02 = 0.1, to z = 20.
    EXPECT_TRUE(Near(body->transform().position(), {4, 1, 20.1f}, 1e-4f));
    EXPECT_TRUE(Near(body->velocity(), {0, 0, 5}, 1e-4f));
}

// The car rides under a moving parent: the world follows the parent's moves
// and writes the body's world place back through it.
TEST_F(PhysicsTest, BodyUnderAMovingParentFollowsItInWorldSpace) {
    GameObject* rig = Object("Rig", {0, 0, 10});
    // The quarter turn makes the parent's axes differ from the world's, so mixing up local and
    // world coordinates would show in the positions below.
    rig->transform().setRotation(Quaternion::Euler(0, 90, 0));
    GameObject* car = Object("Car", {0, 1, 12}, &rig->transform());
    AddBox(car);
    RigidBody* body = car->AddComponent<RigidBody>();
    body->setUseGravity(false);
    Steps(2);
    EXPECT_TRUE(Near(car->transform().position(), {0, 1, 12}, 1e-4f));

    // Only the parent moves; the car's world position changes with it, and the step must treat
    // that like a move of the car itself.
    rig->transform().Translate({0, 0, 3});
    Steps(1);
    EXPECT_TRUE(Near(car->transform().position(), {0, 1, 15}, 1e-4f));
    body->setVelocity({1, 0, 0});
    Steps(10);
    // The velocity is in world axes: 10 steps at 1 unit per second add 0.2 to world x, whatever
    // the parent's rotation.
    EXPECT_TRUE(Near(car->transform().position(), {0.2f, 1, 15}, 1e-3f));
}

TEST_F(PhysicsTest, TemplateIsNotInTheWorldButItsCopyIs) {
    GameObject* prefab = engine.CreateTemplate("Obstacle");
    AddBox(prefab);
    prefab->AddComponent<RigidBody>()->setUseGravity(false);
    GameObject* coin = engine.CreateObject("Coin", &prefab->transform());
    AddBox(coin, {0.5f, 0.5f, 0.5f}, true);
    Steps(3);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.colliderCount(), 0);

    // The copy brings the child along, so one body and two colliders join the world.
    GameObject* copy = engine.Instantiate(*prefab);
    copy->transform().setPosition({0, 0, 5});
    Steps(1);
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_EQ(world.colliderCount(), 2);
    engine::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), copy);
    // The copy's near face is at z = 4.5, 14.5 from the ray's start at -10. The coin's smaller box
    // lies inside it, so the copy itself is hit first.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

// Out of the world while inactive in the hierarchy, in again when active.
TEST_F(PhysicsTest, InactiveObjectsLeaveTheWorldAndComeBack) {
    GameObject* group = Object("Group", Vector3::zero());
    RigidBody* body = BodyBox("Crate", {0, 5, 0});
    body->transform().SetParent(&group->transform());
    StaticBox("Wall", {5, 0, 0}, Vector3::one())->transform().SetParent(&group->transform());
    Steps(1);
    EXPECT_EQ(world.colliderCount(), 2);

    group->SetActive(false);
    // Read after switching off, so it is the height at which the body must stay frozen and from
    // which it must go on.
    const float y = body->transform().position().y;
    Steps(10);
    EXPECT_EQ(world.colliderCount(), 0);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_FLOAT_EQ(body->transform().position().y, y);

    group->SetActive(true);
    Steps(10);
    EXPECT_EQ(world.colliderCount(), 2);
    EXPECT_LT(body->transform().position().y, y);  // falling on from where it was, with its velocity

    // Destroying the group takes its children's colliders out as well.
    engine::Destroy(group);
    Steps(1);
    EXPECT_EQ(world.colliderCount(), 0);
}

// Colliders that stayed out of the world for many steps (the world stops
// looking at them) come in as soon as they are active, at their size then.
TEST_F(PhysicsTest, CollidersLongOutOfTheWorldComeInWhenTheyBecomeActive) {
    struct Case {
        const char* how;
        // The one action that should bring the wall's collider back, run after the collider has
        // been left out for several steps.
        std::function<void(GameObject* holder, GameObject* wall, engine::BoxCollider* box)> bringIn;
    };
    const Case cases[] = {
        {"the parent switched on",
         [](GameObject* holder, GameObject*, engine::BoxCollider*) { holder->SetActive(true); }},
        {"moved out from under the inactive parent",
         [](GameObject*, GameObject* wall, engine::BoxCollider*) { wall->transform().SetParent(nullptr); }},
        {"resized while out, then the parent on",
         [](GameObject* holder, GameObject*, engine::BoxCollider* box) {
             box->size = {1, 1, 4};
             holder->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* holder = Object("Holder", Vector3::zero());
        holder->SetActive(false);
        GameObject* wall = Object("Wall", {0, 0, 10});
        wall->transform().SetParent(&holder->transform());
        engine::BoxCollider* box = AddBox(wall);
        Steps(5);
        EXPECT_EQ(world.colliderCount(), 0);
        c.bringIn(holder, wall, box);
        Steps(1);
        EXPECT_EQ(world.colliderCount(), 1);
        engine::RaycastHit hit;
        ASSERT_TRUE(world.Raycast({0, 0, -10}, {0, 0, 1}, hit));
        // The ray starts 20 units from the wall's centre and stops at its near face: 18 for the
        // wall resized to a depth of 4, which proves that the new size was used.
        EXPECT_NEAR(hit.distance, 20.0f - box->size.z * 0.5f, 1e-3f);
        engine::Destroy(holder);
        // Needed for the case that moved the wall out from under the holder. The step after it
        // completes the removal, so the next case starts from an empty world and can expect a
        // count of 1.
        engine::Destroy(wall);
        Steps(1);
    }
}

// A template's child moved out of it becomes a live object, in the world.
TEST_F(PhysicsTest, AChildTakenOutOfATemplateJoinsTheWorld) {
    GameObject* prefab = engine.CreateTemplate("Block");
    GameObject* wall = engine.CreateObject("Wall", &prefab->transform());
    AddBox(wall);
    Steps(5);
    EXPECT_EQ(world.colliderCount(), 0);
    wall->transform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(world.colliderCount(), 1);
}

// A scene built before the world joined the engine is taken in whole.
enum class Joining { Attach, AddSystem };

// Does not use PhysicsTest, whose world is already joined to its engine when a test begins.
class LateWorldTest : public ::testing::TestWithParam<Joining> {};

TEST_P(LateWorldTest, ObjectsBuiltBeforeTheWorldJoinIt) {
    testing_support::QuietLog quiet;
    // Declared outside the inner block so that it outlives the engine and can still be asked for
    // its count afterwards.
    engine::PhysicsWorld late;
    {
        engine::Engine e;
        e.clock().fixedDeltaTime = kStep;
        GameObject* crate = e.CreateObject("Crate");
        crate->transform().setPosition({0, 5, 0});
        crate->AddComponent<BoxCollider>();
        auto* body = crate->AddComponent<RigidBody>();
        body->setUseGravity(false);
        body->setVelocity({0, 0, 2});
        if (GetParam() == Joining::Attach)
            late.Attach(e);
        else
            e.AddSystem(&late);
        // Each frame lasts exactly one fixed step, so ten frames move the crate 10 * 0.02 * 2 =
        // 0.4 units.
        for (int i = 0; i < 10; ++i) e.RunFrame(kStep);
        EXPECT_EQ(late.bodyCount(), 1);
        EXPECT_NEAR(crate->transform().position().z, 0.4f, 1e-4f);
        EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
    }
    EXPECT_EQ(late.bodyCount(), 0);  // the engine's end took everything out
}

INSTANTIATE_TEST_SUITE_P(Physics, LateWorldTest, ::testing::Values(Joining::Attach, Joining::AddSystem));

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
    Road();
    RigidBody* body = BodyBox("Crate", {0, 3, 0});
    Steps(5);
    const float y = body->transform().position().y;
    GameObject* crate = body->gameObject();
    // Destroys the component alone. The object and its collider stay, so the crate hangs at its
    // last height and the count below is the road plus the crate.
    engine::Destroy(body);
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform().position().y, y);
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.colliderCount(), 2);
}

TEST_F(PhysicsTest, CopiedBodyHasTheSettingsButNotTheWorldState) {
    RigidBody* body = BodyBox("Crate", {0, 3, 0});
    body->setUseGravity(false);
    body->setVelocity({1, 0, 0});
    body->drag = 0.25f;
    Steps(1);
    // Copied after a step, while the original is in the world. The copy must not share the
    // original's backend, yet must still report the velocity, here about 0.995 after one step of
    // drag.
    const RigidBody copy(*body);
    EXPECT_EQ(copy.backend, nullptr);
    EXPECT_FALSE(copy.useGravity());
    EXPECT_EQ(copy.drag, 0.25f);
    EXPECT_TRUE(Near(copy.velocity(), body->velocity(), 1e-6f));
}

}  // namespace
}  // namespace physicstest
