// Animator: states and triggers by name, key blending, tracks on children,
// freezing, and what unknown names do.
#include "engine/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "engine/anim/clips.h"
#include "engine/system/accessibility.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/anim/anim_fixture.h"
#include "tests/support/test_run.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimClip;
using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimTrack;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Vector3;

// A panel as the screens use it: a group faded by "PopupFader" / "PopupFaderOut",
// reached through "Open" / "Close", resting faded out.
std::shared_ptr<const AnimatorController> PopupController(float seconds = 0.5f) {
    return std::make_shared<const AnimatorController>(AnimatorController{
        {engine::Hold("Hidden", "", AnimProperty::GroupAlpha, {0, 0, 0}),
         engine::Fade("PopupFader", 0.0f, 1.0f, seconds), engine::Fade("PopupFaderOut", 1.0f, 0.0f, seconds)},
        {{"Open", "PopupFader"}, {"Close", "PopupFaderOut"}},
        "Hidden"});
}

class AnimatorTest : public AnimTest {
protected:
    // An object with a canvas group (opacity 0.5, so every write shows) and an animator.
    Animator* MakePanel(std::shared_ptr<const AnimatorController> controller, const std::string& name = "Panel") {
        GameObject* o = engine.CreateObject(name);
        group = o->AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        Animator* a = o->AddComponent<Animator>();
        a->controller = std::move(controller);
        return a;
    }

    CanvasGroup* group = nullptr;
};

// ---------------------------------------------------------------------------
// Keys

struct SampleCase {
    AnimProperty property;
    float time;
    float expected;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << "property " << static_cast<int>(c.property) << " at " << c.time;
}

class SampleTest : public ::testing::TestWithParam<SampleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Keys, SampleTest,
    ::testing::Values(SampleCase{AnimProperty::LocalPosition, -1.0f, 2.0f},  // before the first key: held
                      SampleCase{AnimProperty::LocalPosition, 0.5f, 2.0f},
                      SampleCase{AnimProperty::LocalPosition, 1.0f, 3.0f},   // halfway 2 -> 4
                      SampleCase{AnimProperty::LocalPosition, 1.5f, 4.0f},   // on a middle key
                      SampleCase{AnimProperty::LocalPosition, 2.25f, 1.0f},  // three quarters 4 -> 0
                      SampleCase{AnimProperty::LocalPosition, 9.0f, 0.0f},   // after the last key: held
                      SampleCase{AnimProperty::Active, 1.49f, 2.0f},         // the active flag steps
                      SampleCase{AnimProperty::Active, 1.5f, 4.0f}));

TEST_P(SampleTest, BlendsBetweenKeysAndHoldsOutside) {
    const SampleCase& c = GetParam();
    const AnimTrack track{"", c.property, {{0.5f, {2, 0, 0}}, {1.5f, {4, 0, 0}}, {2.5f, {0, 0, 0}}}};
    EXPECT_FLOAT_EQ(track.Sample(c.time).x, c.expected);
}

// A pop-in's overshoot (0.86 up past 1 to 1.05, back to 1) is drawn as usual, and left out in reduced motion:
// the scale then never passes its resting value, and every other track is untouched.
TEST(SpringyTrackTest, ReducedMotionKeepsTheValueBetweenTheFirstAndLastKeys) {
    testing_support::TestRun run;  // the comfort modes are the run's
    const AnimTrack pop{"",
                        AnimProperty::LocalScale,
                        {{0.0f, {0.86f, 0.86f, 1}}, {0.17f, {1.05f, 1.05f, 1}}, {0.28f, {1, 1, 1}}},
                        true};
    AnimTrack plain = pop;
    plain.springy = false;
    struct Case {
        bool reduced;
        float time;
        float popped;  // the springy track's x
        float plain;   // the same keys, not springy
    } cases[] = {{false, 0.17f, 1.05f, 1.05f},
                 {true, 0.17f, 1.0f, 1.05f},
                 {true, 0.05f, 0.86f + 0.19f * 5 / 17, 0.86f + 0.19f * 5 / 17},
                 {true, 0.28f, 1.0f, 1.0f},
                 {true, 0.0f, 0.86f, 0.86f}};
    for (const Case& c : cases) {
        engine::Accessibility::setReducedMotion(c.reduced);
        EXPECT_NEAR(pop.Sample(c.time).x, c.popped, 1e-5f) << "reduced " << c.reduced << " at " << c.time;
        EXPECT_NEAR(plain.Sample(c.time).x, c.plain, 1e-5f) << "reduced " << c.reduced << " at " << c.time;
    }
}

struct PropertyCase {
    AnimProperty property;
    std::function<Vector3(GameObject&)> read;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << "property " << static_cast<int>(c.property); }

class PropertyTest : public AnimatorTest, public ::testing::WithParamInterface<PropertyCase> {};

INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyTest,
    ::testing::Values(
        PropertyCase{AnimProperty::GroupAlpha,
                     [](GameObject& o) {
                         return Vector3{o.GetComponent<CanvasGroup>()->alpha, 0, 0};
                     }},
        PropertyCase{AnimProperty::AnchoredPosition,
                     [](GameObject& o) {
                         const engine::Vector2 p = o.GetComponent<engine::RectTransform>()->anchoredPosition;
                         return Vector3{p.x, p.y, 0};
                     }},
        PropertyCase{AnimProperty::LocalPosition, [](GameObject& o) { return o.transform().localPosition(); }},
        PropertyCase{AnimProperty::LocalScale, [](GameObject& o) { return o.transform().localScale(); }},
        PropertyCase{AnimProperty::LocalEuler, [](GameObject& o) { return o.transform().localEulerAngles(); }}));

// Each property reaches its own field: halfway through a move from a to b the
// object reads back the midpoint, and only that property changed.
TEST_P(PropertyTest, MoveWritesItsProperty) {
    const PropertyCase& c = GetParam();
    const bool flat = c.property == AnimProperty::GroupAlpha || c.property == AnimProperty::AnchoredPosition;
    const Vector3 a{10, 20, flat ? 0.0f : 30.0f};
    const Vector3 b{30, 40, flat ? 0.0f : 50.0f};
    GameObject* o = engine.CreateObject("Widget");
    o->AddComponent<CanvasGroup>();
    o->AddComponent<engine::RectTransform>();
    Animator* animator = o->AddComponent<Animator>();
    animator->controller = std::make_shared<const AnimatorController>(
        AnimatorController{{engine::Move("Go", "", c.property, a, b, 1.0f)}, {}, "Go"});

    Frames(5);  // the first frame shows time 0; four more reach 0.5 s
    const Vector3 v = c.read(*o);
    EXPECT_NEAR(v.x, 20.0f, 1e-3f);
    EXPECT_NEAR(v.y, flat && c.property == AnimProperty::GroupAlpha ? 0.0f : 30.0f, 1e-3f);
    EXPECT_NEAR(v.z, flat ? 0.0f : 40.0f, 1e-3f);
    if (c.property != AnimProperty::LocalPosition) {
        EXPECT_EQ(o->transform().localPosition(), Vector3::zero());
    }
    if (c.property != AnimProperty::GroupAlpha) {
        EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 1.0f);
    }
}

// A turn keeps its turns about x and z while those angles hold: the pose must
// be exactly the one the angles make, through spans where only y moves, where
// x and z move too, and back to held again.
TEST_F(AnimatorTest, ATurnIsExactlyTheRotationOfItsAngles) {
    const AnimClip turn = engine::Keys("Turn", "", AnimProperty::LocalEuler,
                                       {{0.0f, {90, 0, 0}},
                                        {0.5f, {90, 180, 0}},
                                        {1.0f, {60, 270, -20}},
                                        {1.2f, {60, 300, -20}},
                                        {1.5f, {-45, 360, 10}}});
    GameObject* o = engine.CreateObject("Coin");
    o->AddComponent<Animator>()->controller =
        std::make_shared<const AnimatorController>(AnimatorController{{turn}, {}, "Turn"});
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        const float t = o->GetComponent<Animator>()->stateTime();
        const engine::Quaternion q = o->transform().localRotation();
        EXPECT_EQ(q, engine::Quaternion::Euler(turn.tracks.front().Sample(t))) << "at " << t << " s";
    }
}

// ---------------------------------------------------------------------------
// Ends of clips

struct FadeCase {
    float from;
    float to;
    float seconds;
    double frame;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.from << " -> " << c.to << " over " << c.seconds << " s in frames of " << c.frame << " s";
}

class FadeEndTest : public AnimatorTest, public ::testing::WithParamInterface<FadeCase> {};

// Frame lengths that do not add up to the clip's length, so the clock overshoots.
INSTANTIATE_TEST_SUITE_P(Fades, FadeEndTest,
                         ::testing::Values(FadeCase{0.0f, 1.0f, 0.25f, 1.0 / 60.0},
                                           FadeCase{0.3f, 1.0f, 0.35f, 1.0 / 60.0},
                                           FadeCase{0.1f, 0.7f, 1.0f / 3.0f, 1.0 / 30.0},
                                           FadeCase{1.0f, 0.0f, 0.2f, 0.0173},
                                           FadeCase{0.0f, 1.0f, 0.1f, 0.25}));  // one frame longer than the clip

TEST_P(FadeEndTest, EndsExactlyOnTheLastKey) {
    const FadeCase& c = GetParam();
    Animator* a = MakePanel(std::make_shared<const AnimatorController>(
        AnimatorController{{engine::Fade("Fade", c.from, c.to, c.seconds)}, {}, "Fade"}));
    Frames(1, c.frame);
    EXPECT_EQ(group->alpha, c.from) << "the first frame shows the first key";
    while (a->isPlaying() && engine.clock().frameCount < 1000) Frames(1, c.frame);
    EXPECT_EQ(group->alpha, c.to);
    EXPECT_EQ(a->stateTime(), c.seconds);
    EXPECT_EQ(a->currentState(), "Fade");
}

TEST_F(AnimatorTest, PopupFadesInToExactlyOneAndOutBelowIt) {
    Animator* a = MakePanel(PopupController(0.3f));
    Frames(1, 1.0 / 60.0);
    EXPECT_EQ(group->alpha, 0.0f) << "the default state rests faded out";

    a->Play("PopupFader");
    Frames(30, 1.0 / 60.0);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(a->isPlaying());

    a->Play("PopupFaderOut");
    EXPECT_EQ(group->alpha, 1.0f) << "its first pose is still fully open";
    Frames(1, 1.0 / 60.0);
    EXPECT_LT(group->alpha, 1.0f);
}

TEST_F(AnimatorTest, FinishedClipStopsWritingAndLoopingClipWraps) {
    Animator* once = MakePanel(
        std::make_shared<const AnimatorController>(AnimatorController{{engine::Fade("F", 0, 1, 0.25f)}, {}, "F"}));
    CanvasGroup* onceGroup = group;
    Animator* looping = MakePanel(std::make_shared<const AnimatorController>(
                                      AnimatorController{{engine::Looping(engine::Fade("L", 0, 1, 1.0f))}, {}, "L"}),
                                  "Looping");
    Frames(4);
    ASSERT_EQ(onceGroup->alpha, 1.0f);
    onceGroup->alpha = 0.5f;  // code takes the property over once the clip has ended
    Frames(7);                // 1.25 s into the looping clip
    EXPECT_EQ(onceGroup->alpha, 0.5f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(looping->stateTime(), 0.25f);
}

// ---------------------------------------------------------------------------
// States and triggers

TEST_F(AnimatorTest, TriggerSwitchesStateAndPlayRestartsIt) {
    Animator* a = MakePanel(PopupController(1.0f));
    Frames(1);
    EXPECT_EQ(a->currentState(), "Hidden");

    a->SetTrigger("Open");
    EXPECT_EQ(a->currentState(), "PopupFader");
    Frames(4);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);

    a->SetTrigger("Open");  // a trigger into the playing state starts it again
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(a->stateTime(), 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);

    a->SetTrigger("Close");
    Frames(2);
    EXPECT_EQ(a->currentState(), "PopupFaderOut");
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);

    a->Play("PopupFader");
    EXPECT_EQ(a->currentState(), "PopupFader");
    EXPECT_EQ(group->alpha, 0.0f);
}

// Whether Play comes from a behaviour before or after the animator in the
// frame, the state's clock starts with the next frame.
TEST_F(AnimatorTest, StateTimingDoesNotDependOnWhenInTheFrameItWasPlayed) {
    Animator* first = MakePanel(PopupController(1.0f), "First");
    CanvasGroup* firstGroup = group;
    Animator* second = MakePanel(PopupController(1.0f), "Second");
    Frames(1);
    first->Play("PopupFader");  // between frames
    struct Caller final : engine::Cloneable<Caller, engine::Behaviour> {
        Animator* target = nullptr;
        void Update() override {
            if (target) std::exchange(target, nullptr)->Play("PopupFader");
        }
    };
    // Made after both animators, so its Update runs after theirs: the call lands late in frame 2.
    engine.CreateObject("Caller")->AddComponent<Caller>()->target = second;
    Frames(1);
    EXPECT_EQ(firstGroup->alpha, 0.125f);
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(2);
    EXPECT_EQ(firstGroup->alpha, 0.375f);
    EXPECT_EQ(group->alpha, 0.25f);
}

TEST_F(AnimatorTest, RequestsBeforeStartPlayAtStartTheLastOneWinning) {
    Animator* a = MakePanel(PopupController(1.0f));
    a->SetTrigger("Open");
    a->SetTrigger("Close");
    a->SetTrigger("Nope");  // unknown: ignored, so "Close" is still the one
    EXPECT_EQ(a->currentState(), "");
    Frames(1);
    EXPECT_EQ(a->currentState(), "PopupFaderOut");
    EXPECT_EQ(group->alpha, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumes) {
    Animator* a = MakePanel(PopupController(1.0f));
    a->Play("PopupFader");
    Frames(3);  // start, then 0.25 s
    ASSERT_FLOAT_EQ(group->alpha, 0.25f);

    a->setEnabled(false);
    Frames(4);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.25f);

    a->setEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(a->currentState(), "PopupFader");
}

// A panel switched off after its exit animation must come back in its resting
// pose when it is switched on again, not stuck at the exit's last frame.
TEST_F(AnimatorTest, ReactivatedObjectRestartsTheDefaultState) {
    Animator* a = MakePanel(std::make_shared<const AnimatorController>(AnimatorController{
        {engine::Hold("Shown", "", AnimProperty::GroupAlpha, {1, 0, 0}), engine::Fade("Out", 1, 0, 0.25f)},
        {{"Close", "Out"}},
        "Shown"}));
    Frames(1);
    a->SetTrigger("Close");
    Frames(3);
    ASSERT_EQ(group->alpha, 0.0f);

    a->gameObject()->SetActive(false);
    Frames(1);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->currentState(), "Shown");
    EXPECT_EQ(group->alpha, 1.0f);
}

struct UnknownCase {
    const char* label;
    bool withController;
    std::function<void(Animator&)> call;
    const char* name;
};

void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.label; }

class UnknownNameTest : public AnimatorTest, public ::testing::WithParamInterface<UnknownCase> {};

INSTANTIATE_TEST_SUITE_P(
    Names, UnknownNameTest,
    ::testing::Values(UnknownCase{"State", true, [](Animator& a) { a.Play("PopupFadr"); }, "PopupFadr"},
                      UnknownCase{"Trigger", true, [](Animator& a) { a.SetTrigger("open"); }, "open"},
                      UnknownCase{"NoController", false, [](Animator& a) { a.SetTrigger("Open"); }, "Open"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(UnknownNameTest, WarnsOnceAndChangesNothing) {
    const UnknownCase& c = GetParam();
    Animator* a = MakePanel(PopupController(1.0f), "SettingsPanel");
    if (c.withController) {
        Frames(1);
        a->Play("PopupFader");
        Frames(3);
    } else {
        a->controller = nullptr;
        Frames(1);
    }
    const std::string state = a->currentState();
    const float alpha = group->alpha;
    const float time = a->stateTime();
    LinesWith({});

    c.call(*a);
    EXPECT_THAT(LinesWith({"ANIM", "SettingsPanel", c.name}), ::testing::SizeIs(1));
    EXPECT_EQ(a->currentState(), state);
    EXPECT_EQ(group->alpha, alpha);
    EXPECT_EQ(a->stateTime(), time);

    Frames(1);
    EXPECT_THAT(LinesWith({"ANIM"}), ::testing::IsEmpty()) << "nothing more is written in later frames";
    if (c.withController) {
        EXPECT_FLOAT_EQ(group->alpha, alpha + 0.125f) << "the playing state carries on";
    }
}

// ---------------------------------------------------------------------------
// Tracks on children

class ChildTrackTest : public AnimatorTest {
protected:
    // Root / Frame / Label, plus a decoy "Label" directly under Root.
    ChildTrackTest() {
        root = engine.CreateObject("Root");
        frame = engine.CreateObject("Frame", &root->transform());
        label = engine.CreateObject("Label", &frame->transform());
        decoy = engine.CreateObject("Label", &root->transform());
        animator = root->AddComponent<Animator>();
        animator->controller = std::make_shared<const AnimatorController>(
            AnimatorController{{engine::Looping(engine::Move("Bob", "Frame/Label", AnimProperty::LocalPosition,
                                                             {0, 0, 0}, {0, 8, 0}, 1.0f))},
                               {},
                               "Bob"});
    }

    GameObject* root = nullptr;
    GameObject* frame = nullptr;
    GameObject* label = nullptr;
    GameObject* decoy = nullptr;
    Animator* animator = nullptr;
};

TEST_F(ChildTrackTest, PathDrivesTheChildOnly) {
    Frames(3);
    EXPECT_FLOAT_EQ(label->transform().localPosition().y, 2.0f);
    EXPECT_EQ(root->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(frame->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(decoy->transform().localPosition(), Vector3::zero());
}

TEST_F(ChildTrackTest, DestroyedTargetIsFoundAgainByItsPath) {
    Frames(2);
    engine::Destroy(label);
    Frames(1);
    GameObject* replacement = engine.CreateObject("Label", &frame->transform());
    Frames(1);
    EXPECT_FLOAT_EQ(replacement->transform().localPosition().y, 3.0f);
}

TEST_F(ChildTrackTest, MissingChildIsReportedOnceAndSkipped) {
    label->setName("Caption");
    Frames(5);
    EXPECT_THAT(LinesWith({"ANIM", "Root", "Frame/Label"}), ::testing::SizeIs(1));
    EXPECT_EQ(label->transform().localPosition(), Vector3::zero());
    EXPECT_TRUE(animator->isPlaying());
}

// A copy of an animated template drives its own children, not the template's.
TEST_F(ChildTrackTest, CopyDrivesItsOwnChildren) {
    Frames(2);
    GameObject* copy = engine.Instantiate(*root);
    Frames(3);  // the copy starts in the first of these frames
    GameObject* copyLabel = copy->transform().Find("Frame")->Find("Label")->gameObject();
    EXPECT_FLOAT_EQ(copyLabel->transform().localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(label->transform().localPosition().y, 4.0f);
}

}  // namespace
}  // namespace animtest
