// A collider wholly inside an upright box trigger is taken as touching it
// without Bullet's narrowphase. These show that the shortcut is taken only
// where the overlap is sure, and that it gives the same enters and exits, in
// the same frames, as the narrowphase gives a trigger turned a quarter turn
// (the same volume, whose pairs all go through Bullet).
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/trigger_dispatcher.h"
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Quaternion;
using engine::TriggerDispatcher;

struct HoldCase {
    const char* name;
    btVector3 low, high;  // the other collider's bounds, the trigger being 4 x 2 x 4 at the origin
    const char* triggerShape = "box";
    const char* otherShape = "box";
    bool rotated = false;
    bool isTrigger = true;
    bool held = false;
};

class SurelyHoldsTest : public ::testing::TestWithParam<HoldCase> {};

std::unique_ptr<btCollisionShape> ShapeNamed(const std::string& name) {
    if (name == "sphere") return std::make_unique<btSphereShape>(0.5f);
    if (name == "empty") return std::make_unique<btEmptyShape>();
    if (name == "compound" || name == "compoundOfEmpty") {
        static btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
        static btEmptyShape nothing;
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform::getIdentity(),
                                name == "compound" ? static_cast<btCollisionShape*>(&box) : &nothing);
        return compound;
    }
    return std::make_unique<btBoxShape>(btVector3(2, 1, 2));
}

TEST_P(SurelyHoldsTest, OnlyWhereTheBoundsShowIt) {
    const HoldCase& c = GetParam();
    const auto triggerShape = ShapeNamed(c.triggerShape);
    btCollisionObject trigger;
    trigger.setCollisionShape(triggerShape.get());
    if (c.isTrigger) trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.rotated) trigger.getWorldTransform().setRotation(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    const auto otherShape = ShapeNamed(c.otherShape);
    btCollisionObject other;
    other.setCollisionShape(otherShape.get());
    btBroadphaseProxy proxy(c.low, c.high, &other, 1, 1);
    EXPECT_EQ(TriggerDispatcher::SurelyHolds(trigger, proxy), c.held);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SurelyHoldsTest,
    ::testing::Values(HoldCase{"Inside", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "box", false, true, true},
                      HoldCase{"SphereInside", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "sphere", false, true, true},
                      HoldCase{"OutOnOneSide", {1.5f, -0.5f, -1}, {2.5f, 0.5f, 1}},
                      HoldCase{"OnTheFace", {1, -0.5f, -1}, {2, 0.5f, 1}},
                      HoldCase{"TallerThanIt", {-1, -1.5f, -1}, {1, 1.5f, 1}},
                      HoldCase{"Rotated", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "box", true},
                      HoldCase{"RoundTrigger", {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, "sphere"},
                      HoldCase{"NotATrigger", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "box", false, false},
                      HoldCase{"CompoundInside", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "compound", false, true, true},
                      HoldCase{"CompoundOfEmptyInside", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "compoundOfEmpty"},
                      HoldCase{"EmptyInside", {-1, -0.5f, -1}, {1, 0.5f, 1}, "box", "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A crate that slides into a trigger or is made inside it, rests inside it
// long enough to sleep, and slides out; or that rests astride its side.
// Each event with its frame.
struct PassCase {
    const char* name;
    float start;            // where the crate is made, on x
    float restAt;           // where it stops
    bool twoBoxes = false;  // a compound: a second box beside the first, each heard on its own
};

class TriggerShortcutTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {
protected:
    CallLog Pass(bool turned) {
        GameObject* volume = StaticBox("Volume", {0, 0, 0}, {4, 2, 4}, true);
        if (turned) volume->transform().setRotation(Quaternion::AngleAxis(90.0f, {0, 1, 0}));
        ProbeOn(volume);
        RigidBody* crate = BodyBox("Crate", {GetParam().start, 0, 0});
        if (GetParam().twoBoxes) AddBox(crate->gameObject())->center = {0, 0, 0.6f};
        crate->setUseGravity(false);
        ProbeOn(crate->gameObject());
        CallLog heard;
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Steps(1);
                for (const std::string& e : Take()) heard.push_back(std::to_string(frame_) + " " + e);
                ++frame_;
            }
        };
        const float speed = 5.0f;
        crate->setVelocity({speed, 0, 0});
        run(static_cast<int>((GetParam().restAt - GetParam().start) / speed / kStep));
        crate->setVelocity({0, 0, 0});
        run(150);  // asleep by then
        crate->setVelocity({speed, 0, 0});
        run(100);
        engine::Destroy(volume);
        engine::Destroy(crate->gameObject());
        Steps(1);
        Take();
        return heard;
    }
    int frame_ = 0;
};

TEST_P(TriggerShortcutTest, SameEventsInTheSameFramesAsTheNarrowphase) {
    const CallLog upright = Pass(false);
    frame_ = 0;
    const CallLog turned = Pass(true);
    EXPECT_EQ(upright, turned);
    ASSERT_EQ(upright.size(), GetParam().twoBoxes ? 8u : 4u);  // in once, out once, for each box
    EXPECT_THAT(upright[0], ::testing::EndsWith("Volume.Enter:Crate"));
    EXPECT_THAT(upright.back(), ::testing::EndsWith("Crate.Exit:Volume"));
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerShortcutTest,
                         ::testing::Values(PassCase{"RestingInside", -6, 0}, PassCase{"MadeInside", 0, 0},
                                           PassCase{"TwoBoxesMadeInside", 0, 0, true},
                                           PassCase{"TwoBoxesPassing", -6, 0, true},
                                           PassCase{"RestingAstrideItsSide", -6, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physicstest
