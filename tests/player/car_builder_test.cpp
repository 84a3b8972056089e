// The rig and the car as the scene builds them: the parts the car's code
// reads by position, the camera's two views, and the volume obstacles live in.
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

// Loads the scene with Build() and checks the object tree the game's builder leaves behind: car,
// rig, camera and obstacle volume. The checks go through refs, filled while the scene loads, and
// through PlayerScene's accessors, which find the car's children by index. Settings such as
// menuView must be written before Build(), because the scene reads them as it loads. The camera
// test alone runs further frames; the others look at the state after the first one.
class CarBuilderTest : public PlayerScene {};

TEST_F(CarBuilderTest, CarHasItsPartsWhereItsCodeLooksForThem) {
    Build();
    GameObject& player = carObject();
    EXPECT_EQ(player.name(), "Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.transform().parent(), &refs.holder->transform()) << "held by another object during play";
    EXPECT_EQ(car().CamParent.get(), refs.rig);
    EXPECT_EQ(car().rb.get(), &body()) << "taken at scene start";
    EXPECT_FALSE(body().isKinematic);
    EXPECT_EQ(body().rotationLocks, static_cast<std::uint8_t>(engine::RotationLock::All)) << "never yaws or tips";
    EXPECT_FALSE(carCollider().isTrigger);

    // Stops the test here if the count is wrong, since GetChild(2) is dereferenced below. The
    // order matters as much as the count: blast() takes child 0, crashMarker() child 1 and
    // modelAnimator() the last child.
    ASSERT_EQ(player.transform().childCount(), 3);
    EXPECT_EQ(blast().name(), "Blast");
    EXPECT_FALSE(blast().activeSelf());
    // The whole blast plays before the car hides it, 1.5 s after a crash.
    EXPECT_LT(blastParticles().duration + blastParticles().lifetime, 1.5f);
    EXPECT_FALSE(blastParticles().loop);
    EXPECT_EQ(crashMarker().name(), "CrashMarker");
    EXPECT_FALSE(crashMarker().activeSelf());
    EXPECT_EQ(player.transform().GetChild(2)->gameObject()->name(), "CarModel") << "the model is the last child";
    EXPECT_TRUE(modelAnimator().enabled());
    EXPECT_EQ(modelAnimator().currentState(), "Drive");

    std::vector<engine::MeshRenderer*> painted;
    player.transform().GetChild(2)->gameObject()->GetComponentsInChildren(painted);
    // Compares the shared material by pointer. material() would give the renderer's own instance,
    // which is a different object even when the colour is the same.
    const auto inPlayerColour = std::count_if(painted.begin(), painted.end(), [this](engine::MeshRenderer* r) {
        return r->sharedMaterial == playerMaterial;
    });
    EXPECT_GE(inPlayerColour, 2) << "the model wears the player material, so the colour theme paints it";
}

TEST_F(CarBuilderTest, CameraIsTheMainCameraAndPlayMovesItFromTheMenuViewToTheDrivingView) {
    // Without this BuildScene puts the camera straight into the driving view, and there would be
    // no move to watch.
    menuView = true;
    Build();
    EXPECT_EQ(engine::Camera::main(), &camera());
    EXPECT_EQ(refs.camera->transform().parent(), &refs.rig->transform());
    EXPECT_EQ(refs.camera->transform().localPosition(), kMenuViewPosition);
    EXPECT_NE(refs.camera->GetComponent<ObjectShake>(), nullptr);
    EXPECT_EQ(refs.rig->GetComponent<CamController>(), &rig());

    refs.camera->GetComponent<engine::Animator>()->SetTrigger("Play");
    // The extra 0.1 s is five frames of 0.02 s, so the move has ended before the pose is compared.
    RunFor(kCameraMoveSeconds + 0.1);
    EXPECT_TRUE(Near(refs.camera->transform().localPosition(), kDrivingViewPosition, 1e-4f));
    EXPECT_TRUE(Near(refs.camera->transform().localEulerAngles(), kDrivingViewEuler, 1e-3f));
}

TEST_F(CarBuilderTest, BothViewsShowTheWholeWindowTheCarCanBeIn) {
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu view" : "driving view");
        menuView = menu;
        Build();
        // Four corners are enough: in front of the camera a flat rectangle projects to a convex
        // shape, so if its corners are on the screen, so is everything between them.
        for (const float x : {-4.5f, 4.5f})
            for (const float z : {1.0f, 22.0f}) {
                const Vector3 s = camera().WorldToScreenPoint({x, 0.5f, z});
                // A point behind the camera can still give x and y inside the screen, so the depth
                // is checked as well.
                EXPECT_GT(s.z, 0.0f);
                EXPECT_GE(s.x, 0.0f) << x << ", " << z;
                EXPECT_LE(s.x, 1080.0f) << x << ", " << z;
                EXPECT_GE(s.y, 0.0f) << x << ", " << z;
                EXPECT_LE(s.y, 1920.0f) << x << ", " << z;
            }
    }
}

TEST_F(CarBuilderTest, ObstacleVolumeFollowsTheRigFromBehindTheCarToWellAheadAndNeverTurns) {
    Build();
    GameObject& volume = *refs.cameraVolume;
    EXPECT_EQ(volume.tag(), "MainCamera") << "obstacles test the tag of the volume they leave";
    EXPECT_EQ(volume.transform().parent(), &refs.rig->transform()) << "moves with the rig, not with the camera";
    const auto* box = volume.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    const auto* body = volume.GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity());

    // In rig coordinates: the car's window is [1, 22] along z and [-4.5, 4.5] across.
    const Vector3 c = volume.transform().localPosition() + box->center;
    // Centre minus and plus half give the box's faces. Along z the near face must lie between -6
    // and 0 and the far face beyond 60.
    const Vector3 half = box->size * 0.5f;
    EXPECT_LT(c.z - half.z, 0.0f) << "begins behind the window's near edge";
    EXPECT_GT(c.z - half.z, -6.0f) << "but not far behind it";
    EXPECT_GT(c.z + half.z, 60.0f) << "ends well ahead";
    EXPECT_GT(c.x - half.x, -20.0f);
    EXPECT_LT(c.x - half.x, -6.0f) << "wider than the road";
    EXPECT_LT(c.y - half.y, -1.0f) << "its floor is below the road: an obstacle that falls off leaves it";
    // The face positions above hold only while the box stays aligned with the axes.
    EXPECT_EQ(volume.transform().rotation(), engine::Quaternion::identity());
}

}  // namespace
}  // namespace zestrun::player_test
