// The arrow keys, the stick and the d-pad steer the car through the drag:
// each input of the table, held for a while during a run, must move the car
// the way a finger dragged that way would (across the road for left and
// right, along the forward window for up and down), at a finger's pace, and
// let it come to rest once let go.
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "flow/game_harness.h"
#include "game/audio/sound_manager.h"
#include "game/player/virtual_finger.h"

namespace zestrun::flow_test {
namespace {

using engine::Vector3;

class KeySteeringTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        PresetReturningPlayer(2);
        Launch();
        PlayUntilRunning();
        Do("wait 0.5");
    }

    engine::GameObject& Car() { return *Object("Player"); }
    Vector3 CarPosition() { return Car().transform().position(); }
    // The car's z inside the forward window: its distance ahead of the rig.
    float AheadOfRig() { return CarPosition().z - LivePart<GameRun>()->camController->transform().position().z; }
    engine::InputSystem& Input() { return *app_->input(); }
};

// How one input is held: a key through the console, the stick, or the d-pad as the window holds it.
enum class Source { Key, Stick, Dpad };

struct Case {
    const char* name;
    Source source;
    const char* key;           // Key: the key's name
    float x, y;                // Stick: the stick's position
    engine::PadButton button;  // Dpad: the direction
    float across;              // the least sideways travel in 0.4 s (signed; 0: at most a trace)
    float along;               // the least travel along the window (signed; 0: at most a trace)
};

constexpr float kTrace = 0.05f;  // across: what no input moves the car
// Along the window: the car also falls back a little as the rig speeds up,
// under a resting finger as without one.
constexpr float kRigPull = 0.5f;
constexpr auto kNoPad = engine::PadButton::Count;

const Case kCases[] = {
    {"Right key", Source::Key, "Right", 0, 0, kNoPad, 3.0f, 0.0f},
    {"Left key", Source::Key, "Left", 0, 0, kNoPad, -3.0f, 0.0f},
    {"Up key", Source::Key, "Up", 0, 0, kNoPad, 0.0f, 4.0f},
    {"Down key", Source::Key, "Down", 0, 0, kNoPad, 0.0f, -1.5f},
    {"stick right", Source::Stick, nullptr, 1.0f, 0.0f, kNoPad, 3.0f, 0.0f},
    {"stick half left", Source::Stick, nullptr, -0.625f, 0.0f, kNoPad, -1.2f, 0.0f},
    {"stick forward", Source::Stick, nullptr, 0.0f, 1.0f, kNoPad, 0.0f, 4.0f},
    {"stick back and right", Source::Stick, nullptr, 0.8f, -0.8f, kNoPad, 1.5f, -1.0f},
    {"stick inside its dead zone", Source::Stick, nullptr, 0.2f, -0.2f, kNoPad, 0.0f, 0.0f},
    {"d-pad right", Source::Dpad, nullptr, 0, 0, engine::PadButton::DpadRight, 3.0f, 0.0f},
    {"d-pad up", Source::Dpad, nullptr, 0, 0, engine::PadButton::DpadUp, 0.0f, 4.0f},
};

void ExpectTravel(float travelled, float least, float rest, const std::string& what) {
    if (least == 0.0f)
        EXPECT_LT(std::fabs(travelled), rest) << what;
    else if (least > 0.0f)
        EXPECT_GT(travelled, least) << what;
    else
        EXPECT_LT(travelled, least) << what;
}

TEST_F(KeySteeringTest, EachInputMovesTheCarAsADragThatWayWould) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Do("restart");
        PlayUntilRunning();
        Do("wait 0.5");
        if (c.along < 0.0f) Do("hold Up 0.4");  // room to come back
        const Vector3 before = CarPosition();
        const float aheadBefore = AheadOfRig();
        switch (c.source) {
            case Source::Key:
                Do(std::string("hold ") + c.key + " 0.4");
                break;
            case Source::Stick:
                Do("pad axis " + std::to_string(c.x) + " " + std::to_string(c.y));
                Do("wait 0.4");
                Do("pad axis 0 0");
                break;
            case Source::Dpad:
                Input().SetPadButtonHeld(c.button, true);
                Do("wait 0.4");
                Input().SetPadButtonHeld(c.button, false);
                Do("frames 1");
                break;
        }
        ExpectTravel(CarPosition().x - before.x, c.across, kTrace, "across");
        ExpectTravel(AheadOfRig() - aheadBefore, c.along, kRigPull, "along the window");
        EXPECT_TRUE(Get<bool>("GameManager.isGameRunning")) << "a steady drag, not a crash, moved it";

        // Let go: the finger lifts, and the car comes to rest as after a real drag.
        Do("wait 0.3");
        const Vector3 v = Car().GetComponent<engine::RigidBody>()->velocity();
        EXPECT_LT(std::fabs(v.x), 0.1f);
        EXPECT_FALSE(Car().GetComponent<VirtualFinger>()->fingerDown());
    }
}

TEST_F(KeySteeringTest, AHeldKeyEasesTheCarToTheTunedSpeedInAFifthOfASecond) {
    const auto* finger = Car().GetComponent<VirtualFinger>();
    struct Push {
        const char* what;
        engine::Key key;
        float vx, vz;  // the tuned velocity
    };
    const Push pushes[] = {{"Right", engine::Key::Right, finger->acrossSpeed, 0.0f},
                           {"Left", engine::Key::Left, -finger->acrossSpeed, 0.0f},
                           {"Up", engine::Key::Up, 0.0f, finger->alongSpeed}};
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.what);
        Input().SetKeyHeld(p.key, true);
        // The press reaches a physics step, then the lead grows: a few frames in, the car is on its way, not
        // yet at speed.
        Do("frames 6");
        const Vector3 early = Car().GetComponent<engine::RigidBody>()->velocity();
        const float top = std::fabs(p.vx) + std::fabs(p.vz);
        const float share = (std::fabs(early.x) + std::fabs(early.z)) / top;
        EXPECT_GT(share, 0.05f);
        EXPECT_LT(share, 0.6f);
        // Past the ease (0.2 s) and a few frames more: at the tuned speed.
        Do("frames 14");
        const Vector3 v = Car().GetComponent<engine::RigidBody>()->velocity();
        EXPECT_NEAR(v.x, p.vx, 0.5f);
        EXPECT_NEAR(v.z, p.vz, 1.5f);  // along, the rig's pull adds a little
        Input().SetKeyHeld(p.key, false);
        Do("wait 0.3");
    }
}

TEST_F(KeySteeringTest, ATapNudgesTheCar) {
    const float before = CarPosition().x;
    Do("hold Right 0.05");
    Do("wait 0.3");
    const float nudged = CarPosition().x - before;
    EXPECT_GT(nudged, 0.02f) << "a tap moves the car";
    EXPECT_LT(nudged, 0.5f) << "but only a little: a third of a lane at most";
}

TEST_F(KeySteeringTest, TheRulesOfTheDragStillHold) {
    // Held against a side for long: the road's bound holds the car, as it holds a dragged one.
    Do("hold Right 1.5");
    EXPECT_LE(CarPosition().x, Car().GetComponent<PlayerControl>()->MaxX + 1e-4f);
    // Held forward for long: the forward window's far edge holds it.
    Do("hold Up 2");
    EXPECT_LE(AheadOfRig(), Car().GetComponent<PlayerControl>()->maxBallCamDistance + 1e-3f);
    // The engine's pitch rises with the car's speed while the finger holds, and falls back to 1 when it lifts.
    Input().SetKeyHeld(engine::Key::Left, true);
    Do("wait 0.2");
    EXPECT_GT(LivePart<SoundManager>()->musicSource->pitch, 1.2f);
    Input().SetKeyHeld(engine::Key::Left, false);
    Do("frames 3");
    EXPECT_FLOAT_EQ(LivePart<SoundManager>()->musicSource->pitch, 1.0f);
}

TEST_F(KeySteeringTest, ARealFingerOnTheScreenWinsOverTheKeys) {
    const Vector3 before = CarPosition();
    Do("press 0.5 0.5");  // a finger held still: the car stays where it is
    Do("hold Right 0.4");
    EXPECT_LT(std::fabs(CarPosition().x - before.x), 0.3f) << "the keys do not take a finger's pointer";
    Do("release");
}

TEST_F(KeySteeringTest, OutsideARunTheKeysDoNotSteer) {
    Crash();
    Do("wait 0.5");
    const Vector3 before = CarPosition();
    Do("hold Left 0.4");
    EXPECT_LT(std::fabs(CarPosition().x - before.x), kTrace);
}

}  // namespace
}  // namespace zestrun::flow_test
