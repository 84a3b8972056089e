// Ray casts: the nearest enabled collider along the ray, triggers included,
// within the distance asked; shapes sized by their object's scale.
#include <gtest/gtest.h>

#include <string>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::RaycastHit;

class RaycastTest : public PhysicsTest {
protected:
    // Two boxes on the z axis: Near at z = 5, Far at z = 10, both unit cubes.
    void SetUp() override {
        // Unit cubes reach half a unit from their centres: the faces turned to the origin are at z
        // = 4.5 and 9.5, the numbers the tests below expect.
        nearBox = StaticBox("Near", {0, 0, 5}, Vector3::one());
        farBox = StaticBox("Far", {0, 0, 10}, Vector3::one());
        // Every test starts with one step behind it, so whatever it then moves or switches is a
        // change since the last step.
        Steps(1);
    }
    GameObject* nearBox = nullptr;
    GameObject* farBox = nullptr;
};

TEST_F(RaycastTest, HitsTheNearestColliderWithPointNormalAndDistance) {
    RaycastHit hit;
    // The distance comes back in world units, not in multiples of the direction's length: 4.5
    // here, where multiples of 3 would give 1.5.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 3}, hit));  // the direction need not be unit
    EXPECT_EQ(hit.collider, nearBox->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, {0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}, 1e-3f));

    // Far's other face is at z = 10.5, so from z = 20 it is 9.5 away. The same hit is reused and
    // must be overwritten.
    ASSERT_TRUE(world.Raycast({0, 0, 20}, {0, 0, -1}, hit));  // from the other end
    EXPECT_EQ(hit.collider, farBox->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

struct MissCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
};

// Takes WithParamInterface beside the fixture, not TestWithParam, which would bring in
// ::testing::Test a second time.
class RaycastReachTest : public RaycastTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(RaycastReachTest, HitsOnlyWithinReach) {
    RaycastHit hit;
    EXPECT_EQ(world.Raycast(GetParam().origin, GetParam().direction, hit, GetParam().maxDistance), GetParam().hits);
    // A fresh hit has no collider and a miss must leave it so; the return value and the hit have
    // to agree.
    EXPECT_EQ(hit.collider != nullptr, GetParam().hits);
}

// Near's face is 4.5 away, so a reach of 4.4 falls short and 4.6 gets there. The ray beside it
// runs at x = 2, clear of the cube's edge at 0.5. A reach of 1e30 must still find a box some 5000
// units off, and a zero direction or a negative reach is a plain miss.
INSTANTIATE_TEST_SUITE_P(Physics, RaycastReachTest,
                         ::testing::Values(MissCase{"PointingAway", {0, 0, 0}, {0, 0, -1}, 1e30f, false},
                                           MissCase{"PassingBeside", {2, 0, 0}, {0, 0, 1}, 1e30f, false},
                                           MissCase{"ShortOfIt", {0, 0, 0}, {0, 0, 1}, 4.4f, false},
                                           MissCase{"JustReaching", {0, 0, 0}, {0, 0, 1}, 4.6f, true},
                                           MissCase{"FromFarAway", {0, 0, -5000}, {0, 0, 1}, 1e30f, true},
                                           MissCase{"NoDirection", {0, 0, 0}, {0, 0, 0}, 1e30f, false},
                                           MissCase{"NegativeReach", {0, 0, 0}, {0, 0, 1}, -1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the colliders away one at a time: with Near switched off the ray goes on to Far, and with
// Far's object inactive nothing is left to hit until the trigger is made.
TEST_F(RaycastTest, SkipsSwitchedOffAndInactiveCollidersButSeesTriggers) {
    RaycastHit hit;
    nearBox->GetComponent<Collider>()->setEnabled(false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));  // no step in between: the world as it stands
    EXPECT_EQ(hit.collider->gameObject(), farBox);

    farBox->SetActive(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // Made without a step afterwards, so a new collider is found at once too. It is 2 deep around
    // z = 8, which puts its front at 7.
    GameObject* volume = StaticBox("Volume", {0, 0, 8}, {2, 2, 2}, true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), volume);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

// Moved to z = 2, the box has its face at 1.5; a ray against the positions of the last step would
// still say 4.5.
TEST_F(RaycastTest, SeesTransformsMovedSinceTheLastStep) {
    nearBox->transform().setPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RaycastTest, CurrentWorldAnswersThroughPhysics) {
    RaycastHit hit;
    EXPECT_EQ(engine::PhysicsWorld::current(), &world);
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
}

// A plain TEST without the fixture, so no world is made: the static call must then report a miss
// and not need a world.
TEST(PhysicsWithoutWorld, RaycastMisses) {
    ASSERT_EQ(engine::PhysicsWorld::current(), nullptr);  // each test's world is gone with it
    RaycastHit hit;
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Where a ray from outside along -axis first meets a shape at the origin.
struct ScaleCase {
    // The axis must be of unit length and point at the side being measured, since the surface
    // distance is worked out from a ray that starts 50 times the axis away.
    const char* name;
    enum { Box, Sphere, Capsule } shape;
    Vector3 scale;
    Vector3 center;
    Vector3 axis;   // the ray comes from +50 along it
    float surface;  // distance of the surface from the origin along it
};

class ScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, ObjectScaleSizesTheShape) {
    const ScaleCase& c = GetParam();
    GameObject* o = Object("Shape", Vector3::zero());
    o->transform().setLocalScale(c.scale);
    Collider* collider = nullptr;
    switch (c.shape) {
        case ScaleCase::Box:
            collider = o->AddComponent<BoxCollider>();
            break;
        case ScaleCase::Sphere:
            collider = o->AddComponent<engine::SphereCollider>();
            break;
        case ScaleCase::Capsule:
            collider = o->AddComponent<engine::CapsuleCollider>();
            break;
    }
    // In the object's own space, so the scale applies to it as well: a centre of 1 under a scale
    // of 2 lies 2 units out.
    collider->center = c.center;
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(c.axis * 50.0f, -c.axis, hit));
    // The ray starts 50 out and heads for the origin, so what is left of the 50 after the hit is
    // the surface's distance from the origin.
    EXPECT_NEAR(50.0f - hit.distance, c.surface, 2e-3f);
}

// Box sides scale one by one and by size, not sign: -2 gives a half width of 1. Off centre, 1 * 2
// plus the half height of 1 makes 3. A sphere stays round and takes the largest factor, so 3 on y
// gives 0.5 * 3 = 1.5 on x too. A capsule's length follows y, while its radius takes the larger of
// x and z: 3 on x shows as 1.5 along z.
INSTANTIATE_TEST_SUITE_P(
    Physics, ScaleTest,
    ::testing::Values(ScaleCase{"Unit", ScaleCase::Box, {1, 1, 1}, {}, {1, 0, 0}, 0.5f},
                      ScaleCase{"BoxWide", ScaleCase::Box, {4, 1, 1}, {}, {1, 0, 0}, 2.0f},
                      ScaleCase{"BoxWideSeenFromFront", ScaleCase::Box, {4, 1, 1}, {}, {0, 0, 1}, 0.5f},
                      ScaleCase{"BoxMirrored", ScaleCase::Box, {-2, 1, 1}, {}, {1, 0, 0}, 1.0f},
                      ScaleCase{"BoxOffCentre", ScaleCase::Box, {2, 2, 2}, {0, 1, 0}, {0, 1, 0}, 3.0f},
                      ScaleCase{"SphereTakesLargestAxis", ScaleCase::Sphere, {1, 3, 1}, {}, {1, 0, 0}, 1.5f},
                      ScaleCase{"CapsuleAlongY", ScaleCase::Capsule, {1, 2, 1}, {}, {0, 1, 0}, 2.0f},
                      ScaleCase{"CapsuleRadius", ScaleCase::Capsule, {3, 1, 1}, {}, {0, 0, 1}, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Both boxes belong to one object and one body, so the hit has to name the collider itself. Both
// are asked for, as an answer that always gave the first or the last would pass one of the two.
TEST_F(PhysicsTest, RayNamesTheColliderOfABodyWithSeveral) {
    GameObject* cart = Object("Cart", Vector3::zero());
    BoxCollider* front = AddBox(cart);
    front->center = {0, 0, 2};
    BoxCollider* back = AddBox(cart);
    back->center = {0, 0, -2};
    cart->AddComponent<RigidBody>()->setUseGravity(false);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 5, -2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, back);
    ASSERT_TRUE(world.Raycast({0, 5, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, front);
}

}  // namespace
}  // namespace physicstest
