// The camera shake after a crash: 150 frames with the defaults whatever the
// frame rate, about the camera's world placement at the crash, untouched by
// the camera's animation and by the rig coasting on.
#include "player/player_scene.h"

namespace zestrun::player_test {
namespace {

class ShakeTest : public PlayerScene {
protected:
    Vector3 cameraPosition() const { return refs.camera->transform().position(); }
    engine::Quaternion cameraRotation() const { return refs.camera->transform().rotation(); }
    static float Length(engine::Quaternion q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }
};

TEST_F(ShakeTest, DefaultShakeLasts150FramesFadingFrom03To0AtAnyFrameRate) {
    for (const double seconds : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(::testing::Message() << 1.0 / seconds << " frames per second");
        frame = seconds;
        Build();
        const Vector3 origin = cameraPosition();
        shake().Shake();
        EXPECT_TRUE(shake().shaking());
        EXPECT_FALSE(refs.camera->GetComponent<engine::Animator>()->enabled()) << "the camera's animation is off";
        float largest = 0.0f;
        for (int k = 1; k <= 150; ++k) {
            Frame();
            const float bound = 0.3f - 0.002f * static_cast<float>(k - 1);  // this frame's intensity
            const float off = engine::Distance(cameraPosition(), origin);
            ASSERT_LE(off, bound + 1e-5f) << "frame " << k;
            ASSERT_NEAR(Length(cameraRotation()), 1.0f, 1e-4f) << "a unit rotation, frame " << k;
            ASSERT_TRUE(shake().shaking()) << "frame " << k;
            if (k <= 10) largest = std::max(largest, off);
        }
        EXPECT_GT(largest, 0.1f) << "the first frames jitter by a good part of 0.3";
        const Vector3 last = cameraPosition();
        EXPECT_LE(engine::Distance(last, origin), 0.002f + 1e-5f);
        Frame();
        EXPECT_FALSE(shake().shaking()) << "frame 151";
        EXPECT_EQ(cameraPosition(), last) << "not put back";
        Frames(5);
        EXPECT_EQ(cameraPosition(), last);
        EXPECT_FALSE(refs.camera->GetComponent<engine::Animator>()->enabled()) << "and its animation stays off";
    }
}

TEST_F(ShakeTest, ShakeDuringAShakeChangesNothingAndOneAfterStartsFromWhereTheCameraIs) {
    Build();
    const Vector3 origin = cameraPosition();
    shake().Shake();
    Frames(50);
    const float intensity = shake().intensity();
    refs.camera->transform().setPosition(origin + Vector3{5, 0, 0});  // the origin must not follow this
    shake().Shake();
    EXPECT_EQ(shake().intensity(), intensity);
    EXPECT_EQ(shake().origin(), origin);
    Frames(100);
    EXPECT_TRUE(shake().shaking()) << "the running shake goes on to frame 150";
    Frame();
    EXPECT_FALSE(shake().shaking());

    const Vector3 now = cameraPosition();
    shake().Shake();
    EXPECT_EQ(shake().origin(), now);
    EXPECT_EQ(shake().intensity(), 0.3f);
}

TEST_F(ShakeTest, JitteredRotationStaysCloseToTheOriginalTurn) {
    Build();
    const engine::Quaternion origin = cameraRotation();
    shake().Shake();
    Frame();
    const engine::Quaternion q = cameraRotation();
    // Each component moved by at most 0.2 x 0.3 before the rotation was scaled back to unit length.
    const float dot = q.x * origin.x + q.y * origin.y + q.z * origin.z + q.w * origin.w;
    EXPECT_GT(std::fabs(dot), 0.96f);
    EXPECT_FALSE(q == origin);
}

TEST_F(ShakeTest, CrashShakeIsNotUndoneByTheCamerasAnimationAndRidesWithTheCoastingRig) {
    menuView = true;
    Build();
    Run();
    RunFor(5.8);
    refs.camera->GetComponent<engine::Animator>()->SetTrigger("Play");
    RunFor(0.2);  // the camera is on its way to the driving view; the rig runs at 6 and will coast for 6 s
    ASSERT_NEAR(rig().camSpeed(), 6.0f, 0.05f);
    game().LevelFailed();
    // The shake jitters about the camera's place on the rig, so the camera
    // keeps its place on the coasting rig instead of being left behind.
    const Vector3 origin = shake().origin();
    EXPECT_EQ(origin, refs.camera->transform().localPosition());
    const float startZ = cameraPosition().z;
    for (int k = 1; k <= 150; ++k) {
        Frame();
        const float bound = 0.3f - 0.002f * static_cast<float>(k - 1);
        ASSERT_LE(engine::Distance(refs.camera->transform().localPosition(), origin), bound + 1e-5f) << "frame " << k;
    }
    EXPECT_GT(rig().camSpeed(), 2.5f) << "the rig was still coasting at the end";
    EXPECT_GT(cameraPosition().z, startZ + 5.0f) << "the camera went along with the rig";
}

}  // namespace
}  // namespace zestrun::player_test
