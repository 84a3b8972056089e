// The frame: the order of its phases, the fixed steps and the clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/core/time.h"
#include "tests/core/recorder.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

using FrameTest = CoreTest;

// Two frames of exactly one fixed step each, so every phase shows in both.
// The second frame destroys an object and requests a load, which must come
// after everything else, in that order.
TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    // The probe and the recorders write into one log, so the phases of the system and of the
    // components can be compared in a single sequence.
    SystemProbe probe(&log);
    ScopedSystem scoped(engine, probe);
    engine.RegisterScene("First", [this](engine::Engine&) {
        Spawn("A", nullptr,
              {.start =
                   [](Recorder& a) {
                       // Even with no delay the call does not run within Start: A.Ping is expected
                       // in the second frame, just before the routine that waited for NextFrame.
                       a.Invoke(kPing, 0.0f);
                       // The recorder is passed as a parameter, not captured. This lambda is a
                       // temporary, gone by the time the coroutine resumes, and its captures would
                       // be gone with it.
                       a.StartRoutine([](Recorder& self) -> engine::Routine {
                           co_await engine::NextFrame{};
                           self.Note("Routine");
                       }(a));
                   },
               .update =
                   [this](Recorder&) {
                       // Frames count from 1, so this holds in the second frame only.
                       if (engine::Time::frameCount() != 2) return;
                       // Both requests are made in the middle of Update, yet B's OnDisable and the
                       // new scene's Awake must appear only after Render.
                       engine::Destroy(engine.Find("B"));
                       engine::SceneManager::LoadScene("Next");
                   }});
        Spawn("B");
    });
    engine.RegisterScene("Next", [this](engine::Engine&) { Spawn("N"); });
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    // Loading runs Awake and OnEnable one object at a time; Start waits for the first frame.
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

    Frames(1, 0.02);
    EXPECT_THAT(Take(), ElementsAre("System.BeginFrame", "A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                    "System.FixedStep", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                    "System.Render"));

    Frames(1, 0.02);
    EXPECT_THAT(Take(), ElementsAre("System.BeginFrame", "A.FixedUpdate", "B.FixedUpdate", "System.FixedStep",
                                    "A.Update",  // destroys B, which gets no Update of its own
                                    "A.Ping", "A.Routine", "A.LateUpdate", "System.Render",  //
                                    "B.OnDisable", "B.OnDestroy",                            // end-of-frame destruction
                                    "A.OnDisable", "A.OnDestroy", "N.Awake", "N.OnEnable"));  // then the load
    EXPECT_EQ(engine.activeScene(), "Next");
}

struct StepCase {
    const char* what;
    double frameSeconds;
    double timeScale;
    int frames;
    // Worked out from game time over 0.02. Two frames of 0.05 give 2 steps with 0.01 left, then 3.
    // One second is cut to a third, which holds 16 whole steps. At triple speed that third becomes
    // a full second, 50 steps, of which 17 run, making 34 over two frames.
    int expectedSteps;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside StepCase; without it
// a failure would print the raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class FixedStepCount : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

// fixedDeltaTime is 0.02 s throughout.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepCount,
                         ::testing::Values(StepCase{"60 Hz for one second: 5 steps per 6 frames", 1.0 / 60, 1.0, 60,
                                                    50},
                                           StepCase{"frame as long as a step", 0.02, 1.0, 10, 10},
                                           StepCase{"remainder carried to the next frame", 0.05, 1.0, 2, 5},
                                           StepCase{"a short first frame has no step", 0.01, 1.0, 1, 0},
                                           StepCase{"one long frame is cut to a third of a second", 1.0, 1.0, 1, 16},
                                           StepCase{"triple speed is capped at 17 steps a frame", 1.0, 3.0, 2, 34},
                                           StepCase{"half speed halves the steps", 1.0 / 60, 0.5, 60, 25},
                                           StepCase{"paused: no step at all", 1.0 / 60, 0.0, 60, 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_P(FixedStepCount, MatchesTheGameTimeElapsed) {
    const StepCase& c = GetParam();
    int steps = 0;
    float stepSeconds = 0.0f;
    Spawn("Counter", nullptr, {.fixedUpdate = [&](Recorder&) {
              ++steps;
              // Noted inside the callback because outside FixedUpdate deltaTime gives the length
              // of the frame.
              stepSeconds = engine::Time::deltaTime();
          }});
    engine::Time::setTimeScale(static_cast<float>(c.timeScale));
    Frames(c.frames, c.frameSeconds);
    EXPECT_EQ(steps, c.expectedSteps) << c.what;
    // The paused case and the short first frame run no step, so there is no step length to check.
    if (steps > 0) {
        EXPECT_FLOAT_EQ(stepSeconds, 0.02f) << "inside FixedUpdate, deltaTime is the fixed step";
    }
}

// The steps a capped frame could not run are dropped, not owed to the next
// frame: otherwise one hitch would be followed by a burst of slow frames.
TEST_F(FrameTest, StepsBeyondTheCapAreNotCarriedOver) {
    int steps = 0;
    Spawn("Counter", nullptr, {.fixedUpdate = [&](Recorder&) { ++steps; }});
    engine::Time::setTimeScale(3.0f);
    // One second is cut to a third and tripled back to one game second: 50 steps are due, 17 run
    // and 33 must vanish.
    Frames(1, 1.0);
    EXPECT_EQ(steps, 17);
    engine::Time::setTimeScale(1.0f);
    steps = 0;
    // Half a step's worth of time cannot fill a step by itself, so any step counted here would be
    // a leftover from the long frame.
    Frames(1, 0.01);
    EXPECT_EQ(steps, 0);
}

struct ClockCase {
    double frameSeconds;
    float timeScale;
    // The frame length, cut to a third of a second at most, times the scale, with a negative scale
    // taken as 0.
    float gameSeconds;  // expected Time::deltaTime
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.frameSeconds << " s frames at time scale " << c.timeScale;
}

class ClockAdvance : public CoreTest, public ::testing::WithParamInterface<ClockCase> {};

INSTANTIATE_TEST_SUITE_P(Frames, ClockAdvance,
                         ::testing::Values(ClockCase{0.02, 1.0f, 0.02f}, ClockCase{0.02, 0.5f, 0.01f},
                                           ClockCase{0.02, 0.0f, 0.0f}, ClockCase{2.0, 1.0f, 1.0f / 3.0f},
                                           ClockCase{0.02, -1.0f, 0.0f}));  // a negative scale reads as 0

TEST_P(ClockAdvance, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    const ClockCase& c = GetParam();
    engine::Time::setTimeScale(c.timeScale);
    // Three frames set the totals apart from the values of one frame. With 2-second frames, game
    // time reaches 1 second while real time reaches 6, as the cut applies to game time alone.
    Frames(3, c.frameSeconds);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), c.gameSeconds);
    EXPECT_FLOAT_EQ(engine::Time::time(), 3 * c.gameSeconds);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), static_cast<float>(c.frameSeconds));
    EXPECT_FLOAT_EQ(engine::Time::realtimeSinceStartup(), static_cast<float>(3 * c.frameSeconds));
    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), std::max(0.0f, c.timeScale));
}

}  // namespace
}  // namespace coretest
