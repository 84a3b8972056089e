// Whole scenes through the physics world: the finger drives the car into
// obstacles, through a coin, a continue point and the finish, and the rig
// drives past the obstacles it leaves behind.
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

class PhysicsScenarioTest : public PlayerScene {
protected:
    void BuildRunning(float speed) {
        Build();
        state().Speed = speed;
        Run();
        Frame();
    }
    // Grabs the car at its centre and holds the finger over `target` on the road.
    void DriveTo(Vector3 target) {
        PressAt(carPosition());
        Frame();
        MoveOver(target);
    }
};

TEST_F(PhysicsScenarioTest, DrivingIntoObstaclesBumpsTheCarsColourAndCrashesOnTheOtherOnce) {
    BuildRunning(0.0f);
    const Vector3 start = carPosition();
    GameObject* twin = Obstacle("Twin", playerMaterial, start + Vector3{-2, 0.5f, 3});
    GameObject* rock = Obstacle("Rock", obstacleMaterial, start + Vector3{2, 0.5f, 10});
    Frame();

    DriveTo(start + Vector3{-2, 0, 6});
    RunFor(1.5);
    EXPECT_GE(Played("bump"), 1);
    EXPECT_TRUE(state().isGameRunning) << "a bump does not end the run";
    EXPECT_TRUE(twin->GetComponent<engine::RigidBody>()->useGravity()) << "the twin was hit by the car";

    MoveOver(rock->transform().position() - Vector3{0, 0.5f, 0});
    RunFor(2.0);
    EXPECT_EQ(Played("crash"), 1);
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_EQ(Events("Level 3 Failed"), 1);
    EXPECT_FALSE(state().isGameRunning);
    EXPECT_FALSE(carCollider().enabled());
    EXPECT_LT(engine::Distance(blast().transform().position(), rock->transform().position()), 2.0f)
        << "the blast is where the car met the rock";

    // The crashed car is not touched by anything any more.
    Obstacle("Late", obstacleMaterial, carPosition() + Vector3{0, 0.5f, 0});
    RunFor(0.5);
    EXPECT_EQ(Played("crash"), 1);
    EXPECT_EQ(Events("Level 3 Failed"), 1);
}

TEST_F(PhysicsScenarioTest, DrivingThroughACoinAContinuePointAndTheFinish) {
    BuildRunning(0.0f);
    const Vector3 start = carPosition();
    const int before = coins();
    engine::Handle<GameObject> coin(Coin(start + Vector3{0, 0.5f, 3}));
    Volume("Continue1", "Continue", start + Vector3{0, 0, 6});
    Volume("Finish", "Finish", start + Vector3{0, 0, 10});
    Frame();

    DriveTo(start + Vector3{0, 0, 16});
    RunFor(2.0);
    EXPECT_EQ(coins(), before + 1 + 25) << "the coin, then the level reward";
    EXPECT_EQ(Played("coin"), 1);
    EXPECT_FALSE(coin);
    EXPECT_EQ(state().ContinuePosition, (start + Vector3{0, 0, 6}));
    EXPECT_EQ(Events("Level 3 Completed"), 1);
    EXPECT_EQ(carObject().transform().parent(), nullptr);
    const float z = carPosition().z;
    RunFor(1.0);
    EXPECT_NEAR(carPosition().z - z, 15.0f * 0.98f, 0.5f) << "driving off with the finger still down";
}

TEST_F(PhysicsScenarioTest, ObstaclesAreRemovedOnceTheyLeaveTheCamerasVolumeBehindOrBelow) {
    BuildRunning(20.0f);
    rig().drag = 10.0f;
    std::vector<engine::Handle<GameObject>> lane;
    for (const float z : {10.0f, 30.0f, 60.0f, 150.0f})
        lane.emplace_back(Obstacle("Lane" + std::to_string(static_cast<int>(z)), obstacleMaterial, {3.5f, 0.5f, z}));
    GameObject* offRoad = Obstacle("OffRoad", obstacleMaterial, {9.0f, 0.5f, 70.0f});
    offRoad->GetComponent<engine::RigidBody>()->setUseGravity(true);  // nothing under it: it falls
    engine::Handle<GameObject> falling(offRoad);
    Frame();

    while (rigZ() < 13.0f) {
        Frame();
        ASSERT_TRUE(lane[0]) << "inside the volume until its near face passes, at rig z " << rigZ();
    }
    while (rigZ() < 40.0f) Frame();
    EXPECT_FALSE(lane[0]) << "passed by the camera";
    EXPECT_FALSE(lane[1]);
    EXPECT_TRUE(lane[2]) << "still ahead";
    EXPECT_TRUE(lane[3]) << "never inside: beyond the volume's far end";
    EXPECT_FALSE(falling) << "fell out through the floor";

    // One that waited, resting, for seconds before the volume reached it goes the same way.
    while (rigZ() < 160.0f) Frame();
    EXPECT_FALSE(lane[2]);
    EXPECT_FALSE(lane[3]);
    EXPECT_TRUE(state().isGameRunning) << "the car stayed clear of the lane";
}

}  // namespace
}  // namespace zestrun::player_test
