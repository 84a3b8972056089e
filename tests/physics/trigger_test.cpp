// Triggers: OnTriggerEnter and OnTriggerExit once each, to both sides, when
// something passes through, and the exit also when either side is switched
// off, deactivated or destroyed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, BodyFallingThroughATriggerEntersAndLeavesOnce) {
    ProbeOn(StaticBox("Coin", {0, 0, 0}, {2, 1, 2}, true));
    RigidBody* body = BodyBox("Car", {0, 3, 0});
    ProbeOn(body->gameObject());
    Steps(60);  // about 7 units of fall: through and out
    EXPECT_THAT(Take(), ElementsAre("Coin.Enter:Car", "Car.Enter:Coin", "Coin.Exit:Car", "Car.Exit:Coin"));
    EXPECT_LT(body->transform().position().y, -2.0f);  // a trigger does not hold anything up
}

// A crate held still inside a trigger volume, and what ends the overlap.
struct EndCase {
    const char* name;
    std::function<void(GameObject& volume, GameObject& crate)> act;
    std::vector<std::string> heard;  // the exits, once
};

class TriggerEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        volume = StaticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
        ProbeOn(volume);
        RigidBody* body = BodyBox("Crate", {0, 0, 0});
        body->setUseGravity(false);
        crate = body->gameObject();
        ProbeOn(crate);
        Steps(2);
        EXPECT_THAT(Take(), ElementsAre("Volume.Enter:Crate", "Crate.Enter:Volume"));
    }
    GameObject* volume = nullptr;
    GameObject* crate = nullptr;
};

TEST_P(TriggerEndTest, ExitIsHeardOnceByWhoIsStillThere) {
    Steps(150);  // long enough for the crate to sleep: still inside
    EXPECT_THAT(Take(), IsEmpty());
    GetParam().act(*volume, *crate);
    Steps(3);
    EXPECT_EQ(Take(), GetParam().heard);
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty());
}

void SwitchOff(GameObject& o) { o.GetComponent<Collider>()->setEnabled(false); }

// Destroyed in Update, after the frame's steps: heard before the end of that frame.
void DestroyInUpdate(GameObject& o) {
    o.engine().CreateObject("Destroyer")->AddComponent<OnUpdate>([&o] { engine::Destroy(&o); });
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerEndTest,
    ::testing::Values(
        EndCase{"CrateLeaves",
                [](GameObject&, GameObject& c) {
                    c.transform().setPosition({10, 0, 0});
                },
                {"Volume.Exit:Crate", "Crate.Exit:Volume"}},
        EndCase{"VolumeSwitchedOff",
                [](GameObject& v, GameObject&) { SwitchOff(v); },
                {"Volume.Exit:Crate", "Crate.Exit:Volume"}},
        EndCase{"CrateSwitchedOff",
                [](GameObject&, GameObject& c) { SwitchOff(c); },
                {"Volume.Exit:Crate", "Crate.Exit:Volume"}},
        EndCase{"CrateDeactivated", [](GameObject&, GameObject& c) { c.SetActive(false); }, {"Volume.Exit:Crate"}},
        EndCase{"VolumeDeactivated", [](GameObject& v, GameObject&) { v.SetActive(false); }, {"Crate.Exit:Volume"}},
        EndCase{"CrateDestroyed", [](GameObject&, GameObject& c) { engine::Destroy(&c); }, {"Volume.Exit:Crate"}},
        EndCase{"VolumeDestroyed", [](GameObject& v, GameObject&) { engine::Destroy(&v); }, {"Crate.Exit:Volume"}},
        EndCase{
            "CrateDestroyedInUpdate", [](GameObject&, GameObject& c) { DestroyInUpdate(c); }, {"Volume.Exit:Crate"}},
        EndCase{
            "VolumeDestroyedInUpdate", [](GameObject& v, GameObject&) { DestroyInUpdate(v); }, {"Crate.Exit:Volume"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchedOffAndOnAgainEntersAgain) {
    GameObject* volume = StaticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    ProbeOn(volume);
    RigidBody* body = BodyBox("Crate", {0, 0, 0});
    body->setUseGravity(false);
    Steps(2);
    Take();
    volume->GetComponent<Collider>()->setEnabled(false);
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Volume.Exit:Crate"));
    volume->GetComponent<Collider>()->setEnabled(true);
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Volume.Enter:Crate"));
}

// The coin: destroyed by its own enter. The car hears its enter and then one
// exit; the coin, going, hears nothing more.
TEST_F(PhysicsTest, TriggerDestroyingItselfOnEnter) {
    GameObject* coin = Object("Coin", Vector3::zero());
    auto* ball = coin->AddComponent<engine::SphereCollider>();  // as the game's coins
    ball->isTrigger = true;
    ProbeOn(coin)->onEnter = [](Probe& self, Collider&) { engine::Destroy(self.gameObject()); };
    RigidBody* car = BodyBox("Car", {0, 3, 0});
    ProbeOn(car->gameObject());
    Steps(60);
    EXPECT_THAT(Take(), ElementsAre("Coin.Enter:Car", "Car.Enter:Coin", "Car.Exit:Coin"));
    EXPECT_EQ(engine.FindIncludingInactive("Coin"), nullptr);
}

// The first side's enter switches the other off before it hears it: the
// other side then hears neither the enter nor the exit.
TEST_F(PhysicsTest, SideSwitchedOffBeforeItsEnterHearsNoExit) {
    GameObject* volume = StaticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    ProbeOn(volume)->onEnter = [](Probe&, Collider& other) { other.setEnabled(false); };
    RigidBody* body = BodyBox("Crate", {0, 0, 0});
    body->setUseGravity(false);
    ProbeOn(body->gameObject());
    Steps(4);
    EXPECT_THAT(Take(), ElementsAre("Volume.Enter:Crate", "Volume.Exit:Crate"));
}

// Neither side has a dynamic body: a kinematic body driven through a still
// volume, and a volume with no body at all (the camera's) moved past bodies
// that have gone to sleep.
enum class Mover { KinematicBodyThroughStillVolume, VolumeOverSleepingBodies };

class MovingTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(MovingTriggerTest, EntersAndLeaves) {
    const bool volumeMoves = GetParam() == Mover::VolumeOverSleepingBodies;
    GameObject* volume = StaticBox("Volume", {0, 1, volumeMoves ? -10.0f : 0.0f}, {10, 4, 4}, true);
    volume->setTag("MainCamera");
    ProbeOn(volume);
    RigidBody* obstacle = BodyBox("Obstacle", {0, 1, volumeMoves ? 0.0f : -10.0f});
    obstacle->setUseGravity(false);
    obstacle->isKinematic = !volumeMoves;
    ProbeOn(obstacle->gameObject());
    Steps(150);  // a still dynamic body is asleep by now
    EXPECT_THAT(Take(), IsEmpty());

    GameObject* mover = volumeMoves ? volume : obstacle->gameObject();
    for (int i = 0; i < 100; ++i) {
        mover->transform().Translate({0, 0, 0.2f});  // 10 units per second, 20 units in all
        Steps(1);
    }
    EXPECT_THAT(Take(), ElementsAre("Volume.Enter:Obstacle", "Obstacle.Enter:Volume", "Volume.Exit:Obstacle",
                                    "Obstacle.Exit:Volume"));
    EXPECT_EQ(obstacle->transform().position().y, 1.0f);  // a trigger pushes nothing
}

INSTANTIATE_TEST_SUITE_P(Physics, MovingTriggerTest,
                         ::testing::Values(Mover::KinematicBodyThroughStillVolume, Mover::VolumeOverSleepingBodies));

// Still things never meet (a coin lying on the road is no event), nor do
// two triggers (the coins the camera's volume passes over).
TEST_F(PhysicsTest, NoEventsBetweenStaticThingsNorBetweenTriggers) {
    ProbeOn(Road());
    ProbeOn(StaticBox("Coin", {0, 0.25f, 0}, {1, 1, 1}, true));
    GameObject* camera = StaticBox("CameraVolume", {0, 1, -5}, {10, 4, 4}, true);
    ProbeOn(camera);
    RigidBody* rig = camera->AddComponent<RigidBody>();
    rig->isKinematic = true;
    for (int i = 0; i < 50; ++i) {
        camera->transform().Translate({0, 0, 0.2f});  // over the coin and on
        Steps(1);
    }
    EXPECT_THAT(Take(), ElementsAre("Road.Enter:CameraVolume", "CameraVolume.Enter:Road"));
}

// A trigger on a body moves with it and never reports the body itself: the
// car's wide sensing volume meets a post beside the road that its solid box
// never touches.
TEST_F(PhysicsTest, TriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    ProbeOn(StaticBox("Post", {2.5f, 1, 5}, Vector3::one()));
    RigidBody* car = BodyBox("Car", {0, 1, 0});
    car->setUseGravity(false);
    AddBox(car->gameObject(), {6, 2, 2}, true);
    ProbeOn(car->gameObject());
    car->setVelocity({0, 0, 10});
    Steps(100);
    EXPECT_THAT(Take(), ElementsAre("Post.Enter:Car", "Car.Enter:Post", "Post.Exit:Car", "Car.Exit:Post"));
    EXPECT_NEAR(car->transform().position().z, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace physicstest
