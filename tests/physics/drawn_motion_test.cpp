// The window draws what the physics world moves between its last two
// steps: frames faster than the steps see a body move by even amounts,
// while its transform (what rules and the console read) keeps the pose of
// the last step. What the game moves itself after a step, and what rests,
// is drawn where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/motion_book.h"
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

class DrawnMotionTest : public PhysicsTest {
protected:
    // One frame of `seconds`, then what the window does before it draws.
    void Frame(double seconds) {
        engine.RunFrame(seconds);
        engine.motion().Prepare(engine.clock());
    }
    RigidBody* Sliding(Vector3 velocity) {
        RigidBody* body = BodyBox("Slider", {0, 1, 0});
        body->setUseGravity(false);
        body->setVelocity(velocity);
        Frame(kStep);  // the window has asked once: from here on the steps are noted
        Frame(kStep);
        return body;
    }
};

TEST_F(DrawnMotionTest, AtEachFrameRateABodyIsDrawnAtEvenStepsWhileItsPoseStaysAtTheStep) {
    for (const int rate : {60, 120, 144}) {
        SCOPED_TRACE(rate);
        RigidBody* body = Sliding({5, 0, 0});  // 0.1 units a step
        const engine::Transform& t = body->transform();
        std::vector<float> drawn;
        for (int i = 0; i < rate; ++i) {
            Frame(1.0 / rate);
            drawn.push_back(t.drawnPose().position.x);
            // The pose itself moves only at a step, by a whole step.
            const float stepped = t.position().x / 0.1f;
            EXPECT_NEAR(stepped, std::round(stepped), 1e-3f);
        }
        const float even = 5.0f / static_cast<float>(rate);
        for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], even, 1e-3f) << i;
        engine.Destroy(body->gameObject());
        Frame(kStep);
    }
}

TEST_F(DrawnMotionTest, WhatTheGameMovesAfterTheStepIsDrawnWhereItIs) {
    RigidBody* body = Sliding({5, 0, 5});
    engine::Transform& t = body->transform();
    // Held every frame after the steps, as the car is held by its window: z is the game's, x the body's own.
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame(1.0 / 60);
        Vector3 p = t.position();
        p.z = 0.25f * static_cast<float>(i);
        t.setPosition(p);
        engine.motion().Prepare(engine.clock());
        const engine::DrawnPose drawn = t.drawnPose();
        EXPECT_FLOAT_EQ(drawn.position.z, p.z) << i;
        EXPECT_LE(drawn.position.x, p.x + 1e-5f) << i;  // between the last two steps, never ahead
        EXPECT_GE(drawn.position.x, p.x - 0.1f - 1e-5f) << i;
    }
}

TEST_F(DrawnMotionTest, ABodyThatStopsIsDrawnAtItsPoseAndLeavesTheList) {
    RigidBody* body = Sliding({5, 0, 0});
    EXPECT_EQ(engine.motion().moving(), 1u);
    body->setVelocity(Vector3::zero());
    Frame(kStep);  // a step that does not move it
    Frame(kStep);
    EXPECT_EQ(engine.motion().moving(), 0u);
    const engine::DrawnPose drawn = body->transform().drawnPose();
    EXPECT_TRUE(Near(drawn.position, body->transform().position(), 1e-6f));
}

TEST_F(DrawnMotionTest, ChildrenAreDrawnWithTheirBodyAndALookAddsToIt) {
    RigidBody* body = Sliding({5, 0, 0});
    GameObject* model = Object("Model", {0, 0, 0}, &body->transform());
    model->transform().setLocalPosition({0, 0.5f, 0});
    engine::DrawnOffset lean;
    lean.rotation = engine::Quaternion::AngleAxis(10.0f, Vector3::up());
    lean.scale = {1, 0.9f, 1};
    model->transform().setDrawnOffset(engine::DrawnLayer::Look, lean);
    for (int i = 0; i < 10; ++i) {
        Frame(1.0 / 60);
        const engine::DrawnPose car = body->transform().drawnPose();
        const engine::DrawnPose drawn = model->transform().drawnPose();
        EXPECT_TRUE(Near(drawn.position, car.position + Vector3{0, 0.5f, 0}, 1e-5f));
        EXPECT_NEAR(drawn.scale.y, 0.9f, 1e-6f);
        EXPECT_NEAR(drawn.rotation.eulerAngles().y, 10.0f, 1e-3f);
    }
    // Rules read the pose itself: the look is not part of it.
    EXPECT_EQ(model->transform().rotation(), engine::Quaternion::identity());
    EXPECT_EQ(model->transform().lossyScale(), Vector3::one());
}

TEST_F(DrawnMotionTest, NothingIsNotedUntilAWindowAsks) {
    RigidBody* body = BodyBox("Slider", {0, 1, 0});
    body->setUseGravity(false);
    body->setVelocity({5, 0, 0});
    Steps(5);
    EXPECT_FALSE(engine.motion().wanted());
    EXPECT_EQ(engine.motion().moving(), 0u);
    EXPECT_TRUE(Near(body->transform().drawnPose().position, body->transform().position(), 0.0f));
}

}  // namespace
}  // namespace physicstest
