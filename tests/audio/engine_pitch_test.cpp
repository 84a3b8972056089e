// Listening to the car: the engine loop as the loopback device renders it,
// its pitch following the steering.
#include "audio/sound_scene.h"
#include "player/player_scene.h"

namespace zestrun::audio_test {
namespace {

using engine::Vector3;

class EnginePitchTest : public player_test::PlayerScene {
protected:
    // The engine loop heard over `frames` frames, the finger kept `drag` ahead of the car when held.
    std::vector<float> Hear(int frames, const Vector3* drag) {
        audio()->TakeCaptured();
        for (int i = 0; i < frames; ++i) {
            if (drag) MoveOver(carPosition() + *drag);
            Frame();
        }
        return Left(audio()->TakeCaptured());
    }
};

TEST_F(EnginePitchTest, TheRenderedEngineSoundRisesWithTheSteeringsSpeedAndFallsBackOnRelease) {
    withSound = true;
    for (const Vector3 drag : {Vector3{1.0f, 0.0f, 2.0f}, Vector3{0.0f, 0.0f, 4.0f}}) {
        SCOPED_TRACE("drag " + std::to_string(drag.x) + ", " + std::to_string(drag.z));
        Build();
        state().Speed = 0.0f;
        Run();
        LivePart<SoundManager>()->PlayEngineSound(0);
        music().pitch = 1.0f;
        audio()->Capture(true);
        const double idle = PeriodOf(Hear(25, nullptr), 300, 1400);
        EXPECT_NEAR(idle, 44100.0 / 55.0, 4.0) << "the loop's firing rate, 55 Hz";

        PressAt(carPosition());
        Frame();
        Hear(3, &drag);  // the speed settles
        const float pitch = music().pitch;
        ASSERT_GT(pitch, 1.2f) << "the drag moves the car";
        const double held = PeriodOf(Hear(20, &drag), 150, 1400);
        EXPECT_NEAR(music().pitch, pitch, 1e-3f) << "a steady drag, a steady pitch";
        EXPECT_NEAR(idle / held, pitch, 0.02 * pitch) << "heard at the pitch the steering set";

        Release(ScreenOf(carPosition()));
        Frame();
        const double released = PeriodOf(Hear(25, nullptr), 300, 1400);
        EXPECT_NEAR(released, idle, 4.0) << "back to pitch 1";
    }
}

}  // namespace
}  // namespace zestrun::audio_test
