// Steering: the press, the hold, the release and the finger-off decay, as a
// finger on the screen drives them through the input system and the main
// camera, with the physics world moving the car.
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

class SteeringTest : public PlayerScene {
protected:
    // A running scene with the car resting at `start`. The rig stands still (level speed 0), so a finger
    // held on one screen point points at one spot of the road.
    void BuildRunning(Vector3 start = kCarStart) {
        Build();
        state().Speed = 0.0f;
        Run();
        PlaceCar(start);
        body().setVelocity({});
    }

    // Presses on the car where it stands (no grab offset) and runs the press frame.
    void GrabCar() {
        PressAt(carPosition());
        Frame();
    }
};

TEST_F(SteeringTest, PressFixesTheDragPlaneAndGrabOffsetAndBrakesByAtMost500TimesTheStep) {
    struct Row {
        Vector3 before;
        Vector3 after;  // 500 x 0.02 = 10 units per second come off at once
    };
    for (const Row& row : {Row{{3, 0, 4}, {0, 0, 0}}, Row{{0, 0, 25}, {0, 0, 15}}, Row{{-16, 0, 12}, {-8, 0, 6}}}) {
        SCOPED_TRACE(::testing::Message() << "moving at (" << row.before.x << ", " << row.before.z << ")");
        BuildRunning({0.0f, 0.3f, 6.0f});
        body().setVelocity(row.before);
        PressAt(carPosition() + Vector3{1.5f, 0.0f, 2.0f});  // beside and ahead of the car, at its height
        Frame();
        EXPECT_TRUE(Near(body().velocity(), row.after, 1e-3f));
        EXPECT_FLOAT_EQ(car().smoothnessTime, 10.0f);
        EXPECT_EQ(car().objPlane.normal, Vector3::up());
        EXPECT_FLOAT_EQ(car().objPlane.distance, -0.3f) << "the horizontal plane through the car";
        EXPECT_TRUE(Near(car().m0, {-1.5f, 0.0f, -2.0f}, 2e-3f)) << "car position minus the drag point";
    }
}

// A press latched in a frame too short for a physics step (one in six at 60 frames a second) is taken by the
// next frame's step: the finger grabs the car instead of holding nothing.
TEST_F(SteeringTest, APressInAFrameWithoutAStepIsTakenByTheNextStep) {
    BuildRunning({0.0f, 0.3f, 6.0f});
    PressAt(carPosition() + Vector3{1.5f, 0.0f, 2.0f});
    FrameWithoutStep();
    EXPECT_EQ(car().objPlane.normal, Vector3::zero()) << "no step, nothing taken yet";
    Frame();
    EXPECT_EQ(car().objPlane.normal, Vector3::up()) << "the press fixed the drag plane";
    EXPECT_TRUE(Near(car().m0, {-1.5f, 0.0f, -2.0f}, 2e-3f));
}

TEST_F(SteeringTest, PressWhoseTouchRayHitsNoColliderSetsNothing) {
    BuildRunning();
    // Nothing under the finger: neither the road nor the camera's volume answers a ray.
    road->GetComponent<engine::Collider>()->setEnabled(false);
    refs.cameraVolume->GetComponent<engine::Collider>()->setEnabled(false);
    const Vector3 beside = carPosition() + Vector3{3.0f, 0.0f, 4.0f};
    body().setVelocity({0, 0, 5});
    PressAt(beside);
    Frame();
    EXPECT_EQ(car().objPlane.normal, Vector3::zero()) << "no drag plane before a press that hits";
    EXPECT_TRUE(Near(body().velocity(), {0, 0, 5}, 1e-4f)) << "the missed press leaves v";
    MoveOver(beside + Vector3{2.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(Near(body().velocity(), {0, 0, 5}, 1e-4f)) << "no ray meets a plane with a zero normal";
    Release({});
    Frame();

    // A press that hits, then one that misses: the holds after it use the first press's plane and offset.
    road->GetComponent<engine::Collider>()->setEnabled(true);
    PlaceCar(kCarStart);
    body().setVelocity({});
    GrabCar();
    const Vector3 offset = car().m0;
    Release({});
    Frame();
    road->GetComponent<engine::Collider>()->setEnabled(false);
    PressAt(carPosition() + Vector3{2.0f, 0.0f, 3.0f});
    Frame();
    EXPECT_EQ(car().m0, offset);
    MoveOver(carPosition() + Vector3{1.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(Near(body().velocity(), {3, 0, 0}, 3e-3f)) << "pulled toward the finger plus the old offset";
}

TEST_F(SteeringTest, HoldTargetsThreeTimesTheSidewaysAndTwiceTheOtherDistancesTimesThrust) {
    struct Row {
        float thrust;
        Vector3 d;  // drag point plus grab offset, minus the car
        Vector3 v;  // after the first hold step from rest
    };
    const Row rows[] = {
        {1.0f, {1, 0, 0}, {3, 0, 0}}, {1.0f, {0, 0, 1.5f}, {0, 0, 3}},   {1.0f, {-1, 0, 2}, {-3, 0, 4}},
        {2.0f, {1, 0, 0}, {6, 0, 0}}, {1.0f, {0, -0.5f, 0}, {0, -1, 0}},  // the car lifted 0.5 above its height at the
                                                                          // press is pulled back
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "thrust " << row.thrust << ", d (" << row.d.x << ", " << row.d.y << ", " << row.d.z << ")");
        BuildRunning();
        car().thrust = row.thrust;
        GrabCar();
        ASSERT_TRUE(Near(car().m0, {}, 2e-3f));
        const Vector3 pressedAt = carPosition();
        MoveOver(pressedAt + Vector3{row.d.x, 0.0f, row.d.z});
        PlaceCar(pressedAt - Vector3{0.0f, row.d.y, 0.0f});
        Frame();
        EXPECT_TRUE(Near(body().velocity(), row.v, 5e-3f));
    }
}

TEST_F(SteeringTest, ForwardTargetStopsAt30EachWaySidewaysOnlyAtTheStepLimit) {
    struct Row {
        const char* what;
        float thrust;
        Vector3 start;
        Vector3 d;
    };
    const Row rows[] = {
        {"forward", 1.0f, {0, 0, 5}, {0, 0, 20}},
        {"backward", 1.0f, {0, 0, 21}, {0, 0, -20}},
        {"sideways", 2.0f, {-4, 0, 8}, {8, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BuildRunning(row.start);
        car().thrust = row.thrust;
        GrabCar();
        MoveOver(carPosition() + row.d);
        for (int step = 1; step <= 4; ++step) {
            Frame();
            EXPECT_LE(engine::Distance(body().velocity(), Vector3{}), 10.0f * step + 1e-3f)
                << "at most 10 units per second more per step";
        }
        const Vector3 v = body().velocity();
        if (row.d.z != 0.0f) {
            EXPECT_FLOAT_EQ(v.z, row.d.z > 0.0f ? 30.0f : -30.0f) << "the forward target stops at 30 each way";
        } else {
            EXPECT_GT(v.x, 35.0f) << "no limit across the road";
        }
    }
}

TEST_F(SteeringTest, HoldSetsTheEnginePitchFromTheSpeedAndReleaseSetsExactlyOneLeavingV) {
    BuildRunning();
    GrabCar();
    MoveOver(carPosition() + Vector3{1.0f, 0.0f, 2.0f});
    Frame();
    const Vector3 v = body().velocity();
    ASSERT_TRUE(Near(v, {3, 0, 4}, 5e-3f));
    EXPECT_NEAR(music().pitch, 5.0f / 15.0f + 1.0f, 1e-3f) << "|v| / 15 + 1";

    Release(ScreenOf(carPosition()));
    Frame();
    EXPECT_EQ(music().pitch, 1.0f);
    EXPECT_EQ(body().velocity(), v) << "the release step leaves v";
    Frame();
    EXPECT_TRUE(Near(body().velocity(), v * 0.4f, 1e-4f)) << "then the finger-off decay: 1 - 30 x 0.02";
}

TEST_F(SteeringTest, FingerHeldStillStopsTheCarWhereTheFingerHoldsItWithoutAJumpAtThePress) {
    BuildRunning({0.0f, 0.0f, 8.0f});
    const Vector3 start = carPosition();
    PressAt(start + Vector3{0.4f, 0.0f, 0.6f});  // on the car, off its centre
    Frame();
    EXPECT_TRUE(Near(carPosition(), start, 1e-3f)) << "the grab offset keeps the car from jumping under the finger";
    const Vector3 finger = start + Vector3{2.4f, 0.0f, 6.6f};
    MoveOver(finger);
    RunFor(4.0);
    EXPECT_TRUE(Near(carPosition(), finger + car().m0, 0.02f)) << "the grabbed point ends under the finger";
    EXPECT_LT(body().velocity().magnitude(), 0.05f);
}

TEST_F(SteeringTest, VelocityDecayPerPhysicsStep) {
    struct Row {
        const char* what;
        double frame;
        bool running;
        double factor;  // v is multiplied by this at every physics step
    };
    const Row rows[] = {
        {"finger off at 60 frames per second: lerp by 30 x 1/60", 1.0 / 60.0, true, 0.5},
        {"finger off at 30 frames per second: zeroed at once", 1.0 / 30.0, true, 0.0},
        {"finger off at 20 frames per second: the lerp factor stops at 1", 1.0 / 20.0, true, 0.0},
        {"not running, 0.02 s steps: lerp by the step", kStep, false, 0.98},
        {"not running, 0.02 s steps at 30 frames per second", 1.0 / 30.0, false, 0.98},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame = row.frame;
        BuildRunning({0.0f, 0.0f, 12.0f});
        if (!row.running) Stop();
        const Vector3 v0{2.0f, 0.0f, 1.0f};
        body().setVelocity(v0);
        const long before = Steps();
        Frames(6);
        const long steps = Steps() - before;
        ASSERT_GE(steps, 3);
        EXPECT_TRUE(Near(body().velocity(), v0 * static_cast<float>(std::pow(row.factor, steps)), 1e-5f))
            << steps << " steps";
    }
}

TEST_F(SteeringTest, NoSteeringBeforeTheRunNorAfterIt) {
    Build();  // the start menu: not running
    PlaceCar(kCarStart);
    GrabCar();
    MoveOver(carPosition() + Vector3{2.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(car().objPlane.normal, Vector3::zero()) << "no press is taken while not running";
    EXPECT_EQ(body().velocity(), Vector3::zero());
    EXPECT_EQ(car().smoothnessTime, 0.0f);
}

}  // namespace
}  // namespace zestrun::player_test
