// Value tweens: values over time, the exact end, cancelling, and their life
// bound to the owner object.
#include "engine/anim/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

using engine::GameObject;
using engine::Tween;
using engine::TweenRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TweenTest = AnimTest;

struct RepeatCase {
    const char* mode;  // "PingPong" or "Loop"
    int frames;        // of 0.125 s: a quarter of the 0.5 s leg each
    float expected;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.mode << " after " << c.frames << " frames"; }

class RepeatTest : public AnimTest, public ::testing::WithParamInterface<RepeatCase> {};

// The countdown pulse: 1 -> 1.2 over 0.5 s.
INSTANTIATE_TEST_SUITE_P(Values, RepeatTest,
                         ::testing::Values(RepeatCase{"PingPong", 1, 1.05f}, RepeatCase{"PingPong", 2, 1.1f},
                                           RepeatCase{"PingPong", 4, 1.2f},   // the turn
                                           RepeatCase{"PingPong", 5, 1.15f},  // on the way back
                                           RepeatCase{"PingPong", 8, 1.0f},   // back at the start
                                           RepeatCase{"PingPong", 9, 1.05f},  // and out again
                                           RepeatCase{"PingPong", 14, 1.1f},
                                           RepeatCase{"PingPong", 100, 1.2f},  // 25 legs: it never ends
                                           RepeatCase{"Loop", 2, 1.1f}, RepeatCase{"Loop", 4, 1.0f},
                                           RepeatCase{"Loop", 5, 1.05f}, RepeatCase{"Loop", 103, 1.15f}));

TEST_P(RepeatTest, ValueAtTime) {
    const RepeatCase& c = GetParam();
    GameObject* label = engine.CreateObject("CountDown");
    std::vector<float> values;
    TweenRef ref = Tween::Value(label, 1.0f, 1.2f, 0.5f, [&](float v) { values.push_back(v); });
    if (std::string(c.mode) == "PingPong")
        ref.PingPong();
    else
        ref.Loop();
    Frames(c.frames);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.frames)) << "one call per frame";
    EXPECT_NEAR(values.back(), c.expected, 1e-5f);
    EXPECT_TRUE(ref.valid());
    EXPECT_EQ(Tween::Count(label), 1);
}

TEST_F(TweenTest, EndsExactlyOnToAndIsRemoved) {
    GameObject* owner = engine.CreateObject("Owner");
    std::vector<float> values;
    const TweenRef ref = Tween::Value(owner, 0.1f, 0.7f, 1.0f / 3.0f, [&](float v) { values.push_back(v); });
    Frames(40, 1.0 / 60.0);  // frame lengths that do not add up to the duration
    ASSERT_GE(values.size(), 20u);
    EXPECT_LE(values.size(), 21u);
    EXPECT_EQ(values.back(), 0.7f);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]) << "at call " << i;
    EXPECT_FALSE(ref.valid());
    EXPECT_EQ(Tween::Count(owner), 0);
}

TEST_F(TweenTest, CancelStopsTheOwnersTweensButNotItsChilds) {
    GameObject* button = engine.CreateObject("ContinueBtn");
    GameObject* label = engine.CreateObject("CountDown", &button->transform());
    int buttonCalls = 0;
    int labelCalls = 0;
    Tween::Value(button, 0, 1, 1, [&](float) { ++buttonCalls; }).PingPong();
    Tween::Value(button, 0, 1, 1, [&](float) { ++buttonCalls; });
    Tween::Value(label, 1.0f, 1.2f, 0.5f, [&](float) { ++labelCalls; }).PingPong();
    Frames(2);

    Tween::Cancel(button);
    EXPECT_EQ(Tween::Count(button), 0);
    Frames(3);
    EXPECT_EQ(buttonCalls, 4);
    EXPECT_EQ(labelCalls, 5);
    EXPECT_EQ(Tween::Count(label), 1);
}

TEST_F(TweenTest, TweenOnAnInactiveObjectWaits) {
    GameObject* owner = engine.CreateObject("Owner");
    std::vector<float> values;
    Tween::Value(owner, 0, 1, 1, [&](float v) { values.push_back(v); });
    Frames(2);
    owner->SetActive(false);
    Frames(3);
    owner->SetActive(true);
    Frames(1);
    EXPECT_THAT(values, ElementsAre(0.125f, 0.25f, 0.375f));
}

// Made from a behaviour that updates before the tween's runner: the tween
// still waits for the next frame, as one made between frames does.
TEST_F(TweenTest, TweenMadeDuringUpdateStartsCountingNextFrame) {
    struct Maker final : engine::Cloneable<Maker, engine::Behaviour> {
        std::function<void()> make;
        void Update() override {
            if (make) std::exchange(make, nullptr)();
        }
    };
    Maker* maker = engine.CreateObject("Maker")->AddComponent<Maker>();
    GameObject* owner = engine.CreateObject("Owner");
    Tween::Value(owner, 0, 1, 100, [](float) {}).Loop();  // the runner now exists and updates after the maker
    Frames(1);
    std::vector<float> values;
    maker->make = [&] { Tween::Value(owner, 0, 1, 1, [&](float v) { values.push_back(v); }); };
    Frames(1);
    EXPECT_THAT(values, IsEmpty());
    Frames(2);
    EXPECT_THAT(values, ElementsAre(0.125f, 0.25f));
}

// Destroy between frames and Destroy from inside a callback: either way no
// callback of that object runs after it.
TEST_F(TweenTest, TweenDiesWithItsOwner) {
    GameObject* owner = engine.CreateObject("Owner");
    GameObject* other = engine.CreateObject("Other");
    int calls = 0;
    const TweenRef ref = Tween::Value(owner, 0, 1, 1, [&](float) { ++calls; }).PingPong();
    int selfCalls = 0;
    int siblingCalls = 0;
    Tween::Value(other, 0, 1, 1, [&](float) {
        if (++selfCalls == 2) engine::Destroy(other);
    }).Loop();
    Tween::Value(other, 0, 1, 1, [&](float) { ++siblingCalls; }).Loop();
    Frames(2);
    ASSERT_EQ(calls, 2);

    engine::Destroy(owner);
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ref.valid());
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(siblingCalls, 1) << "the tween after the destroying callback does not run in that frame";
}

// A callback that cancels every tween of its object, its own included, and
// starts new ones there and elsewhere (enough to move the list in memory).
TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    std::vector<std::string> calls;
    int restarted = 0;
    Tween::Value(a, 0, 1, 1, [&](float) {
        calls.push_back("first");
        Tween::Cancel(a);
        for (int i = 0; i < 50; ++i) Tween::Value(a, 0, 1, 1, [&](float) { ++restarted; });
        Tween::Value(b, 0, 1, 1, [&](float) { calls.push_back("b"); });
    }).Loop();
    Tween::Value(a, 0, 1, 1, [&](float) { calls.push_back("second"); });
    Frames(1);
    EXPECT_THAT(calls, ElementsAre("first")) << "cancelled in the same walk: the second never runs";
    EXPECT_EQ(restarted, 0) << "tweens started in a callback wait for the next frame";
    EXPECT_EQ(Tween::Count(a), 50);

    Frames(1);
    EXPECT_THAT(calls, ElementsAre("first", "b"));
    EXPECT_EQ(restarted, 50);
}

TEST_F(TweenTest, NullOwnerIsRefused) {
    int calls = 0;
    TweenRef ref = Tween::Value(nullptr, 0, 1, 1, [&](float) { ++calls; });
    EXPECT_THAT(LinesWith({"TWEEN"}), ::testing::SizeIs(1));
    EXPECT_FALSE(ref.PingPong().valid());
    Tween::Cancel(nullptr);
    EXPECT_EQ(Tween::Count(nullptr), 0);
    Frames(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace animtest
