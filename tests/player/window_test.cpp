// The bounds step that holds the car between the road's sides and inside the
// window ahead of the camera rig, and the rig's own forward drive.
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

class WindowTest : public PlayerScene {
protected:
    void BuildRunning() {
        Build();
        state().Speed = 0.0f;  // the rig stands still unless a test moves it
        Run();
        Frame();
    }
    void PlaceRig(float z) { refs.rig->transform().setPosition({0.0f, 0.0f, z}); }
};

TEST_F(WindowTest, SideBoundsClampXAndStopOnlyTheSidewaysAndVerticalVelocity) {
    struct Row {
        float minX, maxX;
        float x;         // where the car is
        float expected;  // where it ends the frame
    };
    const Row rows[] = {
        {-4.5f, 4.5f, 6.0f, 4.5f}, {-4.5f, 4.5f, -7.0f, -4.5f}, {-4.5f, 4.5f, 4.5f, 4.5f},
        {-4.5f, 4.5f, 0.0f, 0.0f}, {-2.0f, 3.0f, 3.5f, 3.0f},   {-2.0f, 3.0f, -2.5f, -2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "x " << row.x << " in [" << row.minX << ", " << row.maxX << "]");
        BuildRunning();
        car().MinX = row.minX;
        car().MaxX = row.maxX;
        PlaceCar({row.x, 0.2f, 10.0f});
        body().setVelocity({2, 1, 3});
        FrameWithoutStep();
        EXPECT_EQ(carPosition(), (Vector3{row.expected, 0.2f, 10.0f}));
        const bool clamped = row.x != row.expected;
        EXPECT_EQ(body().velocity(), (clamped ? Vector3{0, 0, 3} : Vector3{2, 1, 3}));
    }
}

TEST_F(WindowTest, TheZClampMovesTheCarIntoTheWindowAheadOfTheRigAndKeepsItsVelocity) {
    struct Row {
        float minDistance, maxDistance;
        float z;         // the car, relative to the rig
        float expected;  // relative to the rig after the frame
    };
    const Row rows[] = {
        {1, 22, -5, 1},  {1, 22, 0.5f, 1}, {1, 22, 1, 1}, {1, 22, 10, 10},
        {1, 22, 22, 22}, {1, 22, 40, 22},  {3, 8, 2, 3},  {3, 8, 9, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "z rig + " << row.z << " in [" << row.minDistance << ", " << row.maxDistance << "]");
        BuildRunning();
        car().minBallCamDistance = row.minDistance;
        car().maxBallCamDistance = row.maxDistance;
        PlaceRig(50.0f);
        PlaceCar({1.0f, 0.3f, 50.0f + row.z});
        body().setVelocity({0, 0, -2});
        FrameWithoutStep();
        EXPECT_EQ(carPosition(), (Vector3{1.0f, 0.3f, 50.0f + row.expected}));
        EXPECT_EQ(car().MinZ, 50.0f + row.minDistance);
        EXPECT_EQ(car().MaxZ, 50.0f + row.maxDistance);
        EXPECT_EQ(body().velocity(), (Vector3{0, 0, -2})) << "the z clamp never touches the velocity";
    }
}

TEST_F(WindowTest, WhileRunningTheCarNeverEndsAFrameOutsideTheRoadOrTheWindow) {
    BuildRunning();
    state().Speed = 10.0f;
    car().thrust = 3.0f;  // a hard drag, far to the right and ahead
    PressAt(carPosition());
    Frame();
    MoveTo({1070.0f, 60.0f});  // beyond the right side and the far edge, wherever the rig is
    for (int i = 0; i < 200; ++i) {
        Frame();
        const Vector3 p = carPosition();
        ASSERT_GE(p.x, -4.5f) << "frame " << i;
        ASSERT_LE(p.x, 4.5f) << "frame " << i;
        ASSERT_GE(p.z, rigZ() + 1.0f - 1e-4f) << "frame " << i;
        ASSERT_LE(p.z, rigZ() + 22.0f + 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(carPosition().x, 4.5f) << "held at the right side";
    EXPECT_NEAR(carPosition().z, rigZ() + 22.0f, 1e-4f) << "and at the far edge";

    // With the finger off the car comes to rest and the near edge carries it along with the rig.
    Release({1070.0f, 60.0f});
    RunFor(6.0);
    EXPECT_NEAR(carPosition().z, rigZ() + 1.0f, 1e-4f);
    EXPECT_LT(body().velocity().magnitude(), 1e-3f);
}

TEST_F(WindowTest, NoBoundsStepWhileNotRunning) {
    Build();
    PlaceCar({10.0f, 0.0f, -30.0f});
    FrameWithoutStep();
    EXPECT_EQ(carPosition(), (Vector3{10.0f, 0.0f, -30.0f}));
    EXPECT_EQ(car().MinZ, 0.0f);
    EXPECT_EQ(car().MaxZ, 0.0f);
}

// ---------------------------------------------------------------------------
// The rig

TEST_F(WindowTest, RigStartPutsTheTimeScaleBackToOne) {
    timeScaleAtLoad = 0.25;
    Build();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    const double before = Now();
    Frame();
    EXPECT_NEAR(Now() - before, frame, 1e-9) << "the next frame runs at time scale 1";
}

TEST_F(WindowTest, RigAcceleratesAtDragPastTheLevelSpeedOnceThenHoldsAndCoastsToRestAfterTheRun) {
    Build();
    state().Speed = 0.1f;
    rig().drag = 2.0f;  // 0.04 units per second more in each 0.02 s frame
    Run();
    const float start = rigZ();
    // Up: 0.04, 0.08, then 0.12 passes the level speed, and the speed stays there. Each frame moves at the new speed.
    float z = start;
    for (float expected : {0.04f, 0.08f, 0.12f, 0.12f, 0.12f}) {
        Frame();
        EXPECT_NEAR(rig().camSpeed(), expected, 1e-6f);
        z += expected * 0.02f;
        EXPECT_NEAR(rigZ(), z, 1e-6f);
    }
    // Down: each frame moves at the old speed first, then slows; at zero the rig stops.
    Stop();
    for (float moved : {0.12f, 0.08f, 0.04f}) {
        Frame();
        z += moved * 0.02f;
        EXPECT_NEAR(rigZ(), z, 1e-6f);
    }
    EXPECT_NEAR(rig().camSpeed(), 0.0f, 1e-6f);
    Frames(10);
    EXPECT_NEAR(rigZ(), z, 1e-6f) << "at rest";
    EXPECT_LE(rig().camSpeed(), 1e-6f);
}

TEST_F(WindowTest, RigReachesTheDefaultLevelSpeedFromRestAtOneUnitPerSecondPerSecond) {
    Build();
    state().Speed = 3.5f;
    Run();
    RunFor(1.0);
    EXPECT_NEAR(rig().camSpeed(), 1.0f, 1e-4f);
    RunFor(4.0);
    EXPECT_GE(rig().camSpeed(), 3.5f);
    EXPECT_LE(rig().camSpeed(), 3.5f + 0.02f) << "at most one increase past the level speed";
    const float z = rigZ();
    Frame();
    EXPECT_NEAR(rigZ() - z, rig().camSpeed() * 0.02f, 1e-5f) << "along world +z";
    EXPECT_EQ(refs.rig->transform().position().x, 0.0f);
}

TEST_F(WindowTest, PausedRigNeitherMovesNorChangesSpeedAndResumesAtTheSameSpeed) {
    Build();
    Run();
    RunFor(1.0);
    const float speed = rig().camSpeed();
    const float z = rigZ();
    engine().SetApplicationPaused(true);  // the game controller switches the rig's drive off
    ASSERT_FALSE(rig().enabled());
    RunFor(1.0);
    EXPECT_EQ(rigZ(), z);
    EXPECT_EQ(rig().camSpeed(), speed);
    game().ContinueAfterPause();
    Frame();
    EXPECT_NEAR(rig().camSpeed(), speed + 0.02f, 1e-6f);
    EXPECT_NEAR(rigZ(), z + rig().camSpeed() * 0.02f, 1e-5f);
}

}  // namespace
}  // namespace zestrun::player_test
