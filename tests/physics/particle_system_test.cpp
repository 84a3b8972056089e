// ParticleSystem timing, headless: emitting for `duration` game seconds (or
// until Stop when looping), playing until the last particle's `lifetime` is
// over, restarted by Play, cleared when its object goes inactive.
// (With the physics tests: the crash's blast relies on these states.)
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/quiet_log.h"

namespace physicstest {
namespace {

using engine::ParticleSystem;

// One frame's length. The loop below multiplies it by the frame number instead of adding it up, so
// rounding errors do not build up over the hundred and more frames of the longer cases.
constexpr double kFrame = 0.05;  // game seconds per frame

// A table lists its actions in rising order of `at`: the loop looks only at the next one, so an
// entry placed behind a later one would wait for that one.
struct Action {
    double at;  // game seconds; done before the frame that starts then
    std::function<void(ParticleSystem&)> act;
};
// In rising order too. The last check ends the run, so an action timed after it would never be
// done.
struct Check {
    double at;  // game seconds after the frames up to then
    bool emitting;
    bool playing;
};
struct TimingCase {
    const char* name;
    bool loop;
    float duration;
    float lifetime;
    std::vector<Action> actions;
    std::vector<Check> checks;
};

void Play(ParticleSystem& p) { p.Play(); }
void Stop(ParticleSystem& p) { p.Stop(); }

class ParticleTimingTest : public ::testing::TestWithParam<TimingCase> {};

// Each case plays a small script: actions and checks are merged by time into one run of equal
// frames. `now` counts the time handed to RunFrame, not scaled time, so the script goes on while
// the time scale is 0.
TEST_P(ParticleTimingTest, StatesFollowGameTime) {
    const TimingCase& c = GetParam();
    testing_support::QuietLog quiet;
    engine::Engine e;
    engine::GameObject* blast = e.CreateObject("Blast");
    auto* particles = blast->AddComponent<ParticleSystem>();
    particles->loop = c.loop;
    particles->duration = c.duration;
    particles->lifetime = c.lifetime;
    // Adding the component does not start it; a case has to call Play.
    EXPECT_FALSE(particles->isPlaying());

    std::size_t nextAction = 0;
    std::size_t nextCheck = 0;
    for (int frame = 0; nextCheck < c.checks.size(); ++frame) {
        const double now = frame * kFrame;
        // Actions come before checks, so a check at the same time sees their effect. The 1e-9 is
        // for rounding: 6 * 0.05 need not equal the literal 0.3, and a product a hair below it
        // would put the action off by a whole frame.
        while (nextAction < c.actions.size() && c.actions[nextAction].at <= now + 1e-9)
            c.actions[nextAction++].act(*particles);
        // Done before this turn's RunFrame: a check at 0.5 sees the state after exactly 10 frames.
        while (nextCheck < c.checks.size() && c.checks[nextCheck].at <= now + 1e-9) {
            const Check& check = c.checks[nextCheck++];
            EXPECT_EQ(particles->isEmitting(), check.emitting) << "at " << check.at;
            EXPECT_EQ(particles->isPlaying(), check.playing) << "at " << check.at;
        }
        e.RunFrame(kFrame);
    }
}

void Deactivate(ParticleSystem& p) { p.gameObject()->SetActive(false); }
void Activate(ParticleSystem& p) { p.gameObject()->SetActive(true); }
// The scale is set through a static call, not on the system. The case that freezes thaws again at
// 5.0, before its last check at 6.2, so it ends with the scale back at 1.
void Freeze(ParticleSystem&) { engine::Time::setTimeScale(0.0f); }
void Thaw(ParticleSystem&) { engine::Time::setTimeScale(1.0f); }

// Checks keep at least two frames away from the moment a state runs out. With duration 1.0 and
// lifetime 0.5, Play at 0 emits until 1.0 and plays until 1.5, hence checks at 0.9, 1.2, 1.4 and
// 1.6. A late Stop at 1.2 must not begin a new fade, which would last until 1.7 and fail at 1.6.
// Frozen from 0.5 to 5.0, the same system loses 4.5 seconds: it emits until 5.5 and plays until
// 6.0.
INSTANTIATE_TEST_SUITE_P(
    Physics, ParticleTimingTest,
    ::testing::Values(
        TimingCase{"OneShotEmitsForItsDurationThenFades",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}},
                   {{0.5, true, true}, {0.9, true, true}, {1.2, false, true}, {1.4, false, true}, {1.6, false, false}}},
        TimingCase{"LoopEmitsUntilStopped",
                   true,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {3.0, Stop}},
                   {{2.5, true, true}, {3.2, false, true}, {3.6, false, false}}},
        TimingCase{"StopEndsAOneShotEarly",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {0.3, Stop}},
                   {{0.4, false, true}, {0.7, false, true}, {0.9, false, false}}},
        TimingCase{"StopWhenNotEmittingKeepsTheFade",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {1.2, Stop}},
                   {{1.4, false, true}, {1.6, false, false}}},
        TimingCase{"PlayAgainRestarts",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {0.8, Play}},
                   {{1.5, true, true}, {1.9, false, true}, {2.4, false, false}}},
        TimingCase{
            "NoLifetimeEndsWithEmission", false, 0.5f, 0.0f, {{0.0, Play}}, {{0.3, true, true}, {0.6, false, false}}},
        TimingCase{"GameTimeStandsStillAtTimeScaleZero",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {0.5, Freeze}, {5.0, Thaw}},
                   {{4.0, true, true}, {5.3, true, true}, {5.7, false, true}, {6.2, false, false}}},
        TimingCase{"DeactivatingClearsIt",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Play}, {0.3, Deactivate}, {0.5, Activate}},
                   {{0.4, false, false}, {0.6, false, false}}},
        TimingCase{"PlayOnAnInactiveObjectDoesNothing",
                   false,
                   1.0f,
                   0.5f,
                   {{0.0, Deactivate}, {0.1, Play}, {0.2, Activate}},
                   {{0.15, false, false}, {0.4, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two copies in a row: the settings made on the template must come through both, while the playing
// state of the middle one must not.
TEST(ParticleSystemCopy, CopyHasTheSettingsAndIsNotPlaying) {
    engine::Engine e;
    engine::GameObject* fx = e.CreateTemplate("Confetti");
    auto* original = fx->AddComponent<ParticleSystem>();
    original->loop = true;
    original->lifetime = 2.0f;
    engine::GameObject* shown = e.Instantiate(*fx);
    auto* playing = shown->GetComponent<ParticleSystem>();
    playing->Play();
    // The source has to be playing here, or the copy's not playing would prove nothing.
    ASSERT_TRUE(playing->isPlaying());

    auto* again = e.Instantiate(*shown)->GetComponent<ParticleSystem>();
    EXPECT_FALSE(again->isPlaying());
    EXPECT_TRUE(again->loop);
    EXPECT_EQ(again->lifetime, 2.0f);
}

}  // namespace
}  // namespace physicstest
