// Behaviour lifecycle: creation, start, enabling and activation, destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/recorder.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, SceneWakesEveryObjectBeforeAnyStart) {
    bool bFoundInAwake = false;
    engine.RegisterScene("S", [&](engine::Engine&) {
        // A's hook looks for B, which is spawned last, so the lookup succeeds only if waking is
        // put off until the builder has returned.
        Recorder* a = Spawn("A", nullptr, {.awake = [&](Recorder&) { bFoundInAwake = engine.Find("B") != nullptr; }});
        Spawn("A1", &a->transform());
        Spawn("B");
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    EXPECT_TRUE(bFoundInAwake) << "the whole scene exists before the first Awake";
    // Awake and OnEnable come as a pair for one object before the next object wakes; they are not
    // two passes over the scene.
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"));

    Frames(2);
    EXPECT_THAT(Only(Take(), {"Start", "Update"}),
                ElementsAre("A.Start", "A1.Start", "B.Start", "A.Update", "A1.Update", "B.Update",  //
                            "A.Update", "A1.Update", "B.Update"));
}

TEST_F(LifecycleTest, ObjectCreatedInUpdateWakesAtOnceAndStartsNextFrame) {
    Spawn("A", nullptr, {.update = [this](Recorder&) {
              // The hook runs in every frame. Without the check on the count, the second frame
              // would make another C and its expected calls would not match.
              if (engine::Time::frameCount() == 1) Spawn("C");
          }});
    Take();
    Frames(1);
    // C wakes inside Spawn, in the middle of A.Update, but gets neither Update nor LateUpdate in
    // this frame because it has not started. Its Start opens the next frame, ahead of A.Update.
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("A.Start", "A.Update", "C.Awake", "C.OnEnable", "A.LateUpdate"));
    Frames(1);
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInFixedUpdateStartsBeforeTheFrameUpdate) {
    bool made = false;
    Spawn("A", nullptr, {.fixedUpdate = [&](Recorder&) {
              // std::exchange returns the old value: false in the first step, which spawns C, and
              // true in the second, which does not.
              if (!std::exchange(made, true)) Spawn("C");
          }});
    Take();
    Frames(1, 0.04);  // two fixed steps: C, made in the first, joins no step of this frame
    // C.Start stands after the second A.FixedUpdate, so starts are looked for twice in a frame:
    // before the fixed steps and again between them and Update.
    EXPECT_THAT(Only(Take(), {"Awake", "Start", "FixedUpdate", "Update"}),
                ElementsAre("A.Start", "A.FixedUpdate", "C.Awake", "A.FixedUpdate", "C.Start", "A.Update", "C.Update"));
}

// B destroys the sibling after it and the one before it. Neither gets another
// ordinary callback, yet both stay readable until the frame ends.
TEST_F(LifecycleTest, SiblingDestroyedDuringUpdateGoesAtTheEndOfTheFrame) {
    Recorder* a = Spawn("A");
    Recorder* c = nullptr;
    const engine::Handle<Recorder> aHandle(a);
    engine::Handle<Recorder> cHandle;
    engine::Handle<engine::GameObject> cObject;
    bool readableInLateUpdate = false;
    Spawn("B", nullptr,
          {.update =
               [&](Recorder&) {
                   // Acts in the second frame, when all three have already started and the calls
                   // of the first have been dropped from the log.
                   if (engine::Time::frameCount() != 2) return;
                   engine::Destroy(c->gameObject());
                   engine::Destroy(a->gameObject());
               },
           .lateUpdate = [&](Recorder&) { readableInLateUpdate = aHandle && cHandle && cObject; }});
    // Made after B so that its turn in Update comes later than B's. The hook captures c by
    // reference and so sees this assignment when it runs.
    c = Spawn("C");
    cHandle = c;
    cObject = c->gameObject();
    Frames(1);
    Take();

    Frames(1);
    // A.Update is there because A ran before B asked for its end; C's turn never came. C was asked
    // to go first, yet A's callbacks lead: the order is that of creation, not of the requests.
    // Both OnDisable calls come before the first OnDestroy.
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("A.Update", "B.Update", "B.LateUpdate",  //
                                              "A.OnDisable", "C.OnDisable", "A.OnDestroy", "C.OnDestroy"));
    EXPECT_TRUE(readableInLateUpdate) << "handles read null only after the frame";
    EXPECT_FALSE(aHandle);
    EXPECT_FALSE(cHandle);
    EXPECT_FALSE(cObject);
    EXPECT_EQ(engine.Find("C"), nullptr);
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(LifecycleTest, DestroyedObjectTakesItsChildrenAndLeavesItsParent) {
    Recorder* root = Spawn("Root");
    Recorder* mid = Spawn("Mid", &root->transform());
    Recorder* leaf = Spawn("Leaf", &mid->transform());
    const engine::Handle<engine::GameObject> midObject(mid->gameObject());
    const engine::Handle<Recorder> leafHandle(leaf);
    Frames(1);
    Take();

    engine::Destroy(mid->gameObject());
    engine::Destroy(mid->gameObject());  // asking twice is harmless
    engine::Destroy(static_cast<engine::GameObject*>(nullptr));
    EXPECT_EQ(root->transform().childCount(), 1) << "still in place until the end of the frame";
    EXPECT_TRUE(leafHandle);
    Frames(1);
    // One OnDisable and one OnDestroy for Mid, although it was destroyed twice. Mid and Leaf get
    // no Update either, since the request came before the frame, and the parent's callbacks
    // precede the child's in both rounds.
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("Root.Update", "Root.LateUpdate", "Mid.OnDisable", "Leaf.OnDisable",
                                              "Mid.OnDestroy", "Leaf.OnDestroy"));
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_FALSE(midObject);
    EXPECT_FALSE(leafHandle);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    Recorder* a = Spawn("A");
    const engine::Handle<Recorder> handle(a);
    Frames(1);
    Take();

    engine::GameObject* object = a->gameObject();
    engine::Destroy(a);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr) << "lookups skip it at once";
    EXPECT_TRUE(handle);
    Frames(1);
    // The whole log is compared, so this also shows that the going behaviour got no FixedUpdate,
    // Update or LateUpdate in its last frame.
    EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.Find("A"), object);
    EXPECT_TRUE(object->components().empty());
}

// Hung under an object, or added to it, after the object was asked to go:
// it goes with it, rather than staying behind pointing at a deleted parent.
TEST_F(LifecycleTest, WhatJoinsAGoingObjectGoesWithIt) {
    Recorder* keeper = Spawn("Keeper");
    Recorder* doomed = Spawn("Doomed");
    engine::Handle<Recorder> child;
    engine::Handle<Recorder> added;
    Frames(1);
    Take();

    engine::Destroy(doomed->gameObject());
    child = Spawn("Child", &doomed->transform());
    // Unlike Child, which is a new object and wakes, a behaviour added to the going object itself
    // is never woken. It is still valid until the flush, as the handle shows.
    added = doomed->gameObject()->AddComponent<Recorder>("Added", &log);
    EXPECT_TRUE(child);
    EXPECT_TRUE(added);
    Frames(1);
    EXPECT_THAT(Only(Take(), {"OnDisable", "OnDestroy"}),
                ElementsAre("Doomed.OnDisable", "Child.OnDisable", "Doomed.OnDestroy", "Child.OnDestroy"))
        << "what never woke gets no callbacks";
    EXPECT_FALSE(child);
    EXPECT_FALSE(added);
    EXPECT_EQ(engine.Find("Child"), nullptr);
    ASSERT_EQ(engine.objects().size(), 1u);
    EXPECT_EQ(engine.objects().front().get(), keeper->gameObject());
    // A further frame shows that nothing of the removed objects is still called and that the
    // survivor goes on as before.
    Frames(1);
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("Keeper.Update", "Keeper.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    engine::Destroy(Spawn("A")->gameObject());
    Frames(2);
    // Outside a scene build Spawn wakes the object at once, so there is an OnEnable to be matched
    // by OnDisable. Two frames pass without a Start or any per-frame callback.
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"));
}

// A behaviour that cleans up after itself in OnDestroy: what it destroys there
// still gets its own callbacks and goes in the same flush.
TEST_F(LifecycleTest, ObjectDestroyedFromOnDestroyStillGetsItsCallbacks) {
    // B is made first because A's hook captures the pointer by value. The raw pointer is still
    // good when the hook runs, as nothing destroys B before that.
    Recorder* b = Spawn("B");
    const engine::Handle<Recorder> bHandle(b);
    Recorder* a = Spawn("A", nullptr, {.destroy = [b](Recorder&) { engine::Destroy(b->gameObject()); }});
    Frames(1);
    Take();

    engine::Destroy(a->gameObject());
    Frames(1);
    // B's OnDisable follows A.OnDestroy because B joined only once A's round was under way.
    // Objects asked to go before the flush have all their OnDisable calls first.
    EXPECT_THAT(Only(Take(), {"OnDisable", "OnDestroy"}),
                ElementsAre("A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"));
    EXPECT_FALSE(bHandle);
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameCallbacks) {
    Recorder* a = Spawn("A");
    // Frames of 0.02 s hold one fixed step each here, so the complete log, FixedUpdate included,
    // can be compared below. With the default 1/60 s some frames would have none.
    Frames(1, 0.02);
    Take();

    a->setEnabled(false);
    a->setEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("A.OnDisable")) << "once, and at once";
    EXPECT_FALSE(a->isActiveAndEnabled());
    Frames(3, 0.02);
    EXPECT_THAT(Take(), IsEmpty());

    a->setEnabled(true);
    a->setEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("A.OnEnable"));
    Frames(1, 0.02);
    // No second Start: enabling again resumes the per-frame callbacks of a behaviour that has
    // already started.
    EXPECT_THAT(Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

// Disabled while the scene is built: it wakes with the scene, but neither
// enables nor starts until it is enabled.
TEST_F(LifecycleTest, BehaviourDisabledAtBuildWakesButStartsWhenEnabled) {
    Recorder* a = nullptr;
    engine.RegisterScene("S", [&](engine::Engine&) {
        a = Spawn("A");
        // Runs inside the builder, before the scene wakes, so no OnEnable is logged and no
        // OnDisable either. Outside a build the behaviour would already have been enabled by
        // Spawn.
        a->setEnabled(false);
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("A.Awake"));

    a->setEnabled(true);
    Frames(1);
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

// Behaviours that cannot start yet (disabled, inactive) wait while frames go
// by. Whatever lets one start (enabled, activated, enabled from another's
// Start) starts it at the engine's next look, and those that can start at
// once start in the order they came, newcomers after them.
TEST_F(LifecycleTest, WaitingBehavioursStartWhenFreedInTheOrderTheyCame) {
    // The three that wait came in the order Off, Hidden, Late. Off and Late are awake but
    // disabled; Hidden is made inactive before its behaviour is added, so it has not even woken.
    Recorder* off = Spawn("Off");
    off->setEnabled(false);
    engine::GameObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("Hidden", &log);
    Recorder* late = Spawn("Late");
    late->setEnabled(false);
    Frames(3);
    EXPECT_THAT(Only(Take(), {"Start"}), IsEmpty());

    struct Step {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> starts;  // in the next frame
    };
    // Declared outside the step because Starter's hook uses it during the frame, after the step's
    // apply has returned.
    Recorder* freed = nullptr;
    // The steps build on one another: each acts on the behaviours the earlier ones left waiting or
    // started, so their order matters.
    const Step steps[] = {
        {"a newcomer behind the waiting ones", [&] { Spawn("New"); }, {"New.Start"}},
        {"enabled in the other order, started in theirs",
         [&] {
             late->setEnabled(true);
             off->setEnabled(true);
         },
         {"Off.Start", "Late.Start"}},
        {"activated", [&] { hidden->SetActive(true); }, {"Hidden.Start"}},
        {"enabled from a Start, started in the same frame after the fixed steps",
         [&] {
             // Freed is made before Starter but is still disabled when the first look for starts
             // reaches it. Starter then enables it, and the second look, after the fixed step,
             // starts it in time for Update.
             freed = Spawn("Freed");
             freed->setEnabled(false);
             Spawn("Starter", nullptr, {.start = [&](Recorder&) { freed->setEnabled(true); }});
         },
         {"Starter.Start", "Starter.FixedUpdate", "Freed.Start"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        // Drops what apply itself logged, such as Awake and OnEnable, so that only the frame's own
        // calls are examined.
        Take();
        Frames(1, 0.02);
        const std::vector<std::string> calls = Take();
        std::vector<std::string> starts;
        // Starter.FixedUpdate is kept as a marker of where the fixed step falls between the
        // starts. It can appear only in the last step, the one that makes Starter.
        for (const std::string& c : calls)
            if (c.ends_with(".Start") || c == "Starter.FixedUpdate") starts.push_back(c);
        EXPECT_EQ(starts, step.starts);
    }
}

// A class with only some of the per-frame callbacks: the engine stops calling
// the others on it, and the behaviours around it keep their order.
class LateOnly final : public engine::Cloneable<LateOnly, engine::Behaviour> {
public:
    explicit LateOnly(CallLog* log) : log_(log) {}
    // Follows the recorder's "Name.Callback" form so that the entry can be compared and filtered
    // by Only like the others.
    void LateUpdate() override { log_->push_back("Late.LateUpdate"); }

private:
    // Not owned: it points at the fixture's log, which is declared before the engine and so
    // outlives the behaviours in it.
    CallLog* log_ = nullptr;
};
class Still final : public engine::Cloneable<Still, engine::Behaviour> {};

TEST_F(LifecycleTest, BehavioursWithoutACallbackLeaveTheOthersInTheirOrder) {
    Spawn("A");
    engine.CreateObject("Still")->AddComponent<Still>();
    engine.CreateObject("Late")->AddComponent<LateOnly>(&log);
    Spawn("B");
    engine.CreateObject("Still too")->AddComponent<Still>();
    // This first frame carries the Start calls and is dropped, leaving the loop with frames that
    // should all be alike.
    Frames(1);
    Take();
    // Several frames are compared because leaving a class out of a phase must not shift its
    // neighbours later on either: Late stays between A and B each time.
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1, 0.02);
        EXPECT_THAT(Take(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                        "Late.LateUpdate", "B.LateUpdate"))
            << "frame " << frame;
    }
    Spawn("C");  // a newcomer after them
    Frames(2, 0.02);
    EXPECT_THAT(Only(Take(), {"LateUpdate"}),
                ElementsAre("A.LateUpdate", "Late.LateUpdate", "B.LateUpdate", "C.LateUpdate",  //
                            "A.LateUpdate", "Late.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
}

// Parent P holds C1, C2 (made inactive before its behaviour was added, so
// never woken) and C3 (a disabled behaviour).
class ActivationTest : public CoreTest {
protected:
    // The one frame run here lets P and C1 start, so a Start seen in a test belongs to something
    // else. C3 did wake, as Spawn wakes it before it is disabled, but it has not started. The log
    // is emptied at the end, so each test sees only its own calls.
    ActivationTest() {
        p = Spawn("P");
        Spawn("C1", &p->transform());
        engine::GameObject* c2 = engine.CreateObject("C2", &p->transform());
        c2->SetActive(false);
        c2->AddComponent<Recorder>("C2", &log);
        Spawn("C3", &p->transform())->setEnabled(false);
        Frames(1);
        Take();
    }
    Recorder* p = nullptr;
};

TEST_F(ActivationTest, DeactivatingAParentDisablesItsActiveChildren) {
    p->gameObject()->SetActive(false);
    // Logged within SetActive itself, with no frame run, and parent before child. C2 and C3 were
    // not enabled, so they have nothing to be told.
    EXPECT_THAT(Take(), ElementsAre("P.OnDisable", "C1.OnDisable"));
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    p->gameObject()->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("P.OnEnable", "C1.OnEnable")) << "C2 stays inactive, C3 disabled";
    Frames(1);
    EXPECT_THAT(Only(Take(), {"Start", "Update"}), ElementsAre("P.Update", "C1.Update"));
}

TEST_F(ActivationTest, MovingUnderAnInactiveParentDisables) {
    engine::GameObject* shelf = engine.CreateObject("Shelf");
    shelf->SetActive(false);
    Recorder* loose = Spawn("Loose");
    Take();

    // Loose's own active flag is not touched: the new parent alone decides, and the callback comes
    // during SetParent. Moving it under the active P reverses this.
    loose->transform().SetParent(&shelf->transform());
    EXPECT_THAT(Take(), ElementsAre("Loose.OnDisable"));
    loose->transform().SetParent(&p->transform());
    EXPECT_THAT(Take(), ElementsAre("Loose.OnEnable"));
}

TEST_F(ActivationTest, InactiveObjectWakesOnFirstActivation) {
    engine::GameObject* c2 = engine.Find("P")->transform().Find("C2")->gameObject();
    EXPECT_THAT(Take(), IsEmpty()) << "no Awake while inactive";

    p->gameObject()->SetActive(false);
    Take();
    // Sets C2's own flag, but waking needs every parent active too, so nothing happens until P is
    // switched on.
    c2->SetActive(true);  // still under an inactive parent
    EXPECT_THAT(Take(), IsEmpty());

    p->gameObject()->SetActive(true);
    // C2 wakes in its turn among the children during P's activation, while P and C1, awake
    // already, are only enabled.
    EXPECT_THAT(Take(), ElementsAre("P.OnEnable", "C1.OnEnable", "C2.Awake", "C2.OnEnable"));
    Frames(1);
    // Start is left to the next frame, and P and C1 do not start a second time.
    EXPECT_THAT(Only(Take(), {"Awake", "Start"}), ElementsAre("C2.Start"));

    c2->SetActive(false);
    c2->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("C2.OnDisable", "C2.OnEnable")) << "Awake only once";
}

}  // namespace
}  // namespace coretest
