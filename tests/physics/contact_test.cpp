// Solid contacts: OnCollisionEnter once per touching pair, to both sides,
// with the points and normals of the contact; callbacks that change the
// scene while the step's events are still being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, LandingTouchesOnceAndBothSidesHearIt) {
    Probe* road = ProbeOn(Road());
    RigidBody* body = BodyBox("Crate", {0, 2, 0});
    Probe* crate = ProbeOn(body->gameObject());
    Steps(60);
    EXPECT_THAT(Take(), ElementsAre("Road.Collision:Crate", "Crate.Collision:Road"));

    ASSERT_EQ(crate->collisions.size(), 1u);
    const Collision& c = crate->collisions.front();
    EXPECT_EQ(c.gameObject, road->gameObject());
    EXPECT_EQ(c.collider, road->gameObject()->GetComponent<Collider>());
    ASSERT_FALSE(c.contacts.empty());
    for (const engine::ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);  // on the road's top face, under the crate
        EXPECT_LE(std::abs(p.point.x), 0.55f);
        EXPECT_LE(std::abs(p.point.z), 0.55f);
        EXPECT_TRUE(Near(p.normal, Vector3::up(), 1e-3f));  // from the road toward the crate
    }
    EXPECT_LT(c.relativeVelocity.y, -4.0f);  // it fell 1.5 units: about 5.4 per second at impact

    ASSERT_EQ(road->collisions.size(), 1u);
    const Collision& r = road->collisions.front();
    EXPECT_EQ(r.gameObject, body->gameObject());
    ASSERT_EQ(r.contacts.size(), c.contacts.size());
    EXPECT_TRUE(Near(r.contacts.front().normal, -Vector3::up(), 1e-3f));
    EXPECT_TRUE(Near(r.relativeVelocity, -c.relativeVelocity, 1e-5f));

    Steps(200);  // resting, then asleep: still the same touch
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsTest, TouchingAgainAfterSeparatingIsANewContact) {
    Road();
    RigidBody* body = BodyBox("Crate", {0, 2, 0});
    ProbeOn(body->gameObject());
    Steps(100);
    EXPECT_EQ(Take().size(), 1u);

    body->transform().setPosition({0, 3, 0});  // lifted by code
    Steps(5);
    EXPECT_THAT(Take(), IsEmpty());
    Steps(60);
    EXPECT_THAT(Take(), ElementsAre("Crate.Collision:Road"));
}

TEST_F(PhysicsTest, BodiesTouchingEachOtherBothHearIt) {
    RigidBody* left = BodyBox("Left", {-2, 1, 0});
    RigidBody* right = BodyBox("Right", {2, 1, 0});
    ProbeOn(left->gameObject());
    ProbeOn(right->gameObject());
    left->setUseGravity(false);
    right->setUseGravity(false);
    left->setVelocity({3, 0, 0});
    right->setVelocity({-1, 0, 0});
    Steps(60);
    EXPECT_THAT(Take(), ElementsAre("Left.Collision:Right", "Right.Collision:Left"));
}

// A switched-off collider touches nothing: a body whose only collider is off
// falls through the road, and a road that is off lets the body through.
enum class Off { BodyCollider, RoadCollider };

class DisabledColliderTest : public PhysicsTest, public ::testing::WithParamInterface<Off> {};

TEST_P(DisabledColliderTest, TouchesNothing) {
    GameObject* road = Road();
    ProbeOn(road);
    RigidBody* body = BodyBox("Crate", {0, 2, 0});
    ProbeOn(body->gameObject());
    (GetParam() == Off::BodyCollider ? body->gameObject() : road)->GetComponent<Collider>()->setEnabled(false);
    Steps(60);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_LT(body->transform().position().y, -2.0f);

    // Back on while the crate is below the road: it never touches it again.
    (GetParam() == Off::BodyCollider ? body->gameObject() : road)->GetComponent<Collider>()->setEnabled(true);
    Steps(5);
    EXPECT_THAT(Take(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Physics, DisabledColliderTest, ::testing::Values(Off::BodyCollider, Off::RoadCollider));

// The crash: the car switches its own collider off in its first contact, so
// the other obstacle it touched in the same step is dropped, for both sides.
TEST_F(PhysicsTest, ColliderSwitchedOffInACallbackDropsTheStepsLaterContacts) {
    Probe* left = ProbeOn(StaticBox("Left", {-0.6f, -0.5f, 0}, Vector3::one()));
    Probe* right = ProbeOn(StaticBox("Right", {0.6f, -0.5f, 0}, Vector3::one()));
    RigidBody* car = BodyBox("Car", {0, 1, 0});
    Probe* probe = ProbeOn(car->gameObject());
    probe->onCollision = [](Probe& self, const Collision&) { self.GetComponent<Collider>()->setEnabled(false); };
    Steps(60);
    const CallLog calls = Take();
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(probe->collisions.size(), 1u);
    EXPECT_EQ(left->collisions.size() + right->collisions.size(), 1u);
    EXPECT_LT(car->transform().position().y, -1.0f);  // through, once its collider was off
}

// Either side may remove the other in its callback: the removed side hears
// nothing more, the step's other contacts with it are dropped, and nothing
// dangles when it is deleted at the end of the frame.
TEST_F(PhysicsTest, CallbackDestroyingTheOtherPartyIsSafe) {
    Probe* left = ProbeOn(StaticBox("Left", {-0.6f, -0.5f, 0}, Vector3::one()));
    Probe* right = ProbeOn(StaticBox("Right", {0.6f, -0.5f, 0}, Vector3::one()));
    RigidBody* crate = BodyBox("Crate", {0, 1, 0});
    ProbeOn(crate->gameObject());
    auto destroyOther = [](Probe&, const Collision& c) { engine::Destroy(c.gameObject); };
    left->onCollision = destroyOther;
    right->onCollision = destroyOther;
    Steps(60);
    EXPECT_THAT(Take(), ElementsAre("Left.Collision:Crate"));  // Left came first and removed the crate
    EXPECT_EQ(engine.FindIncludingInactive("Crate"), nullptr);
    EXPECT_EQ(world.bodyCount(), 0);
    Steps(5);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsTest, CallbackMayChangeVelocityAndGravity) {
    Road();
    RigidBody* ball = BodyBox("Ball", {0, 1, 0});
    Probe* probe = ProbeOn(ball->gameObject());
    probe->onCollision = [ball](Probe&, const Collision&) {
        ball->setUseGravity(false);
        ball->setVelocity({0, 2, 0});  // bounce up and away
    };
    Steps(60);
    EXPECT_GT(ball->transform().position().y, 1.5f);
    EXPECT_TRUE(Near(ball->velocity(), {0, 2, 0}, 1e-3f));
}

// A collider that comes while the scene runs is sized after AddComponent:
// the world reads it at the next step, and again whenever it changes.
TEST_F(PhysicsTest, ColliderSizeChangesAreTakenUp) {
    Road();
    RigidBody* body = BodyBox("Slab", {0, 3, 0});
    auto* box = body->GetComponent<BoxCollider>();
    box->size = {2, 2, 2};
    Steps(150);
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.02f);
    box->size = {1, 4, 1};
    Steps(150);
    EXPECT_NEAR(body->transform().position().y, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyWithSeveralCollidersTouchesWithEach) {
    Probe* road = ProbeOn(Road());
    GameObject* cart = Object("Cart", {0, 2, 0});
    BoxCollider* front = AddBox(cart, {1, 0.5f, 1});
    front->center = {0, 0, 1};
    BoxCollider* back = AddBox(cart, {1, 0.5f, 1});
    back->center = {0, 0, -1};
    cart->AddComponent<RigidBody>();
    Steps(100);
    EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.02f);
    ASSERT_EQ(road->collisions.size(), 2u);
    EXPECT_EQ(road->collisions[0].collider, front);
    EXPECT_EQ(road->collisions[1].collider, back);
    for (const Collision& c : road->collisions)
        for (const engine::ContactPoint& p : c.contacts)
            EXPECT_NEAR(p.point.z, c.collider == front ? 1.0f : -1.0f, 0.55f);
}

}  // namespace
}  // namespace physicstest
