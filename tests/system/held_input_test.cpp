// Held keys, the gamepad's buttons and its stick: what each frame latches,
// and the steering axis the car's virtual finger follows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/system/input.h"
#include "engine/services/services.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::Vector2;

// Drives an input system through a real engine and checks, frame by frame, what the Input statics
// report. Each test changes the input object directly, calls Frame() so the engine latches that
// state, then reads it back through the statics. Queued presses and held state are set by separate
// calls. The axis test needs only the held state and the stick, while the name test runs no frame
// at all.
class HeldInputTest : public ::testing::Test {
protected:
    HeldInputTest() { engine.AddSystem(&input); }
    ~HeldInputTest() override { engine.RemoveSystem(&input); }
    void Frame() { engine.RunFrame(engine.clock().fixedDeltaTime); }

    // Order matters: the engine is built from the links of services, and input must be made while
    // that engine is alive to join its run. Destruction goes in reverse, so input dies first,
    // which is why the destructor takes it out of the engine beforehand.
    engine::Services services;  // the run: the statics read its input system
    engine::Engine engine{services.links()};
    engine::InputSystem input;
};

TEST_F(HeldInputTest, AHoldReadsFromTheFrameAfterItUntilTheFrameAfterTheLetGo) {
    input.QueueKey(Key::Right);
    input.SetKeyHeld(Key::Right, true);
    EXPECT_FALSE(Input::GetKey(Key::Right)) << "not before a frame has latched it";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    EXPECT_TRUE(Input::GetKey(Key::Right));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Right)) << "down for one frame";
    EXPECT_TRUE(Input::GetKey(Key::Right)) << "held on";
    input.SetKeyHeld(Key::Right, false);
    EXPECT_TRUE(Input::GetKey(Key::Right)) << "the frame keeps what it latched";
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Right));
}

TEST_F(HeldInputTest, TheBButtonIsTheBackKeyAndOtherButtonsAreOnlyThemselves) {
    input.QueuePadButton(PadButton::B);
    input.QueuePadButton(PadButton::A);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::B));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "B goes back, as the phone's back key";
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_FALSE(Input::GetKeyDown(Key::A)) << "the pad's A is not the debug key A";
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    Frame();
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::B));
    // Count is one past the last real button, so it stands for a bad index here.
    input.QueuePadButton(PadButton::Count);  // out of range: ignored
    input.SetPadButtonHeld(PadButton::Count, true);
    Frame();
    EXPECT_FALSE(Input::GetPadButton(PadButton::Count));
}

TEST_F(HeldInputTest, TheSteeringAxisAddsKeysDpadAndStickPastItsDeadZone) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<PadButton> pad;
        Vector2 stick;
        Vector2 axis;
    };
    // The stick rows fit a dead zone of 0.25 with the rest stretched to the full range: (0.625 -
    // 0.25) / 0.75 = 0.5. Sources are summed, so Left against that stick gives -1 + 0.5 = -0.5,
    // and the sum is held within 1, as Right with d-pad right shows.
    const Case cases[] = {
        {"nothing", {}, {}, {0, 0}, {0, 0}},
        {"Right", {Key::Right}, {}, {0, 0}, {1, 0}},
        {"Left and Up", {Key::Left, Key::Up}, {}, {0, 0}, {-1, 1}},
        {"Left and Right cancel", {Key::Left, Key::Right}, {}, {0, 0}, {0, 0}},
        {"d-pad down", {}, {PadButton::DpadDown}, {0, 0}, {0, -1}},
        {"key and d-pad the same way: still full", {Key::Right}, {PadButton::DpadRight}, {0, 0}, {1, 0}},
        {"stick inside the dead zone", {}, {}, {0.25f, -0.2f}, {0, 0}},
        {"stick half way past the zone", {}, {}, {0.625f, 0}, {0.5f, 0}},
        {"stick full back", {}, {}, {0, -1}, {0, -1}},
        {"stick past its range is held at 1", {}, {}, {3, 0}, {1, 0}},
        {"stick against a key", {Key::Left}, {}, {0.625f, 0}, {-0.5f, 0}},
        {"a NaN stick steers nothing", {}, {}, {std::nanf(""), 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const Key k : c.keys) input.SetKeyHeld(k, true);
        for (const PadButton b : c.pad) input.SetPadButtonHeld(b, true);
        input.SetPadStick(c.stick);
        Frame();
        const Vector2 axis = Input::SteerAxis();
        EXPECT_NEAR(axis.x, c.axis.x, 1e-5f) << c.what;
        EXPECT_NEAR(axis.y, c.axis.y, 1e-5f) << c.what;
        // All cases share one input system, so holds must be let go or they would add to the next
        // row. The next Frame() latches the release. The stick needs no reset, as each case
        // overwrites it.
        for (const Key k : c.keys) input.SetKeyHeld(k, false);
        for (const PadButton b : c.pad) input.SetPadButtonHeld(b, false);
    }
}

TEST_F(HeldInputTest, PadButtonNamesGoBothWays) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto button = static_cast<PadButton>(i);
        // Starts as Count, which no pass of the loop expects, so a parse that left it unset would
        // fail the comparison.
        PadButton parsed = PadButton::Count;
        ASSERT_TRUE(Input::PadButtonFromName(Input::PadButtonName(button), parsed)) << i;
        EXPECT_EQ(parsed, button);
    }
    PadButton b = PadButton::Count;
    EXPECT_TRUE(Input::PadButtonFromName("dpadleft", b));
    EXPECT_EQ(b, PadButton::DpadLeft);
    for (const char* bad : {"", "X", "Dpad", "Count"}) EXPECT_FALSE(Input::PadButtonFromName(bad, b)) << bad;
}

}  // namespace
