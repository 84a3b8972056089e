// Delayed calls (Invoke) and timed routines: when they run, and that they die
// with the behaviour that runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "engine/core/time.h"
#include "tests/core/recorder.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SchedulerTest = CoreTest;

// Waits once, then stores the number of the frame it resumed in. Until then the target is
// untouched, so a test that starts it at -1 reads -1 as "never resumed". The wait object is taken
// by value because the coroutine keeps its own copy, while callers pass temporaries. Only the
// pointer is kept for the result, so the target has to outlive the routine.
template <class Wait>
engine::Routine MarkAfter(Wait wait, std::int64_t* firedAt) {
    co_await wait;
    *firedAt = engine::Time::frameCount();
}

struct ScaleCase {
    float timeScale;
    // Frame in which each half-second wait ends, -1 for never; frames are 1/60 s.
    std::int64_t invokeFrame;
    std::int64_t gameWaitFrame;
    std::int64_t realWaitFrame;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class TimeScaleTest : public CoreTest, public ::testing::WithParamInterface<ScaleCase> {};

// Half a second is 30 frames of 1/60 s. At scale 0.5 a frame adds only 1/120 s of game time, so
// the game waits need 60 frames; at scale 0 game time stands still and they never end. The real
// wait stays at 30 in all three cases.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 30, 30, 30}, ScaleCase{0.5f, 60, 60, 30},
                                           ScaleCase{0.0f, -1, -1, 30}));

TEST_P(TimeScaleTest, GameWaitsFollowTheScaleAndRealWaitsDoNot) {
    const ScaleCase& c = GetParam();
    std::int64_t invoked = -1;
    std::int64_t gameWaited = -1;
    std::int64_t realWaited = -1;
    Recorder* a = Spawn("A", nullptr, {.ping = [&](Recorder&) { invoked = engine::Time::frameCount(); }});
    engine::Time::setTimeScale(c.timeScale);
    a->Invoke(kPing, 0.5f);
    a->StartRoutine(MarkAfter(engine::WaitForSeconds{0.5f}, &gameWaited));
    a->StartRoutine(MarkAfter(engine::WaitForSecondsRealtime{0.5f}, &realWaited));
    // Ten real seconds, far beyond the latest expected frame (60), so a result still at -1 shows
    // that the wait is not merely late.
    Frames(600);
    EXPECT_EQ(invoked, c.invokeFrame);
    EXPECT_EQ(gameWaited, c.gameWaitFrame);
    EXPECT_EQ(realWaited, c.realWaitFrame);
}

TEST_F(SchedulerTest, ZeroDelayRunsNextFrameNeverInTheFrameItWasAsked) {
    Spawn("A", nullptr,
          {.update =
               [](Recorder& a) {
                   // Only frame 1 asks from Update; from then on the ping renews itself. If a
                   // request made inside a call could run in the same pass, that pass would never
                   // end.
                   if (engine::Time::frameCount() == 1) a.Invoke(kPing, 0.0f);
               },
           .ping = [](Recorder& a) { a.Invoke(kPing, 0.0f); }});  // asks again from inside the call
    Take();
    Frames(1);
    EXPECT_THAT(TakeFrameCalls(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
    Frames(2);
    // Frames 2 and 3 one after the other, each with a single ping. Due calls run after Update and
    // before LateUpdate.
    EXPECT_THAT(TakeFrameCalls(),
                ElementsAre("A.Update", "A.Ping", "A.LateUpdate", "A.Update", "A.Ping", "A.LateUpdate"));
}

TEST_F(SchedulerTest, CallsDueInOneFrameRunEarliestFirst) {
    Recorder* a = Spawn("A");
    Recorder* b = Spawn("B");
    a->Invoke(kPong, 0.3f);
    a->Invoke(kPing, 0.1f);
    b->Invoke(kPing, 0.1f);  // same time as A's: in the order they were asked
    // One long frame of 0.32 s makes all three calls due together, so the order comes from the due
    // times and not from separate frames. A's Pong was asked for first but is due last.
    Frames(1, 0.32);
    EXPECT_THAT(Only(Take(), {"Ping", "Pong"}), ElementsAre("A.Ping", "B.Ping", "A.Pong"));
}

TEST_F(SchedulerTest, IsInvokingAndCancelInvokeWorkByNameAndOwner) {
    Recorder* a = Spawn("A");
    Recorder* b = Spawn("B");
    a->Invoke(kPing, 1.0f);
    a->Invoke(kPong, 1.0f);
    b->Invoke(kPing, 1.0f);
    EXPECT_TRUE(a->IsInvoking(kPing));
    EXPECT_EQ(engine.PendingCalls().size(), 3u);

    a->CancelInvoke(kPing);
    EXPECT_FALSE(a->IsInvoking(kPing));
    EXPECT_TRUE(a->IsInvoking(kPong));
    EXPECT_TRUE(b->IsInvoking(kPing)) << "another behaviour's call of the same name stays";

    // Without a name it drops all that this owner still has pending, here the Pong; B's call is
    // left alone, as the log below shows.
    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking(kPong));
    // 70 frames are about 1.17 s, past the one-second delay, so a cancelled call that was still
    // queued would show up in the log.
    Frames(70);
    EXPECT_THAT(Only(Take(), {"Ping", "Pong"}), ElementsAre("B.Ping"));
    EXPECT_FALSE(b->IsInvoking(kPing)) << "a call that has run is no longer pending";
    EXPECT_THAT(engine.PendingCalls(), IsEmpty());
}

// Both calls are due in the same frame; the first one cancels the second.
TEST_F(SchedulerTest, CallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
    // The cancel happens while Pong is already due, so a due call must still be checked for
    // cancellation right before it runs, not just when the frame's due calls are picked.
    Recorder* a = Spawn("A", nullptr, {.ping = [](Recorder& self) { self.CancelInvoke(kPong); }});
    a->Invoke(kPing, 0.1f);
    a->Invoke(kPong, 0.2f);
    Frames(1, 0.3);
    EXPECT_THAT(Only(Take(), {"Ping", "Pong"}), ElementsAre("A.Ping"));
    EXPECT_FALSE(a->IsInvoking(kPong));
}

TEST_F(SchedulerTest, CallOfAnOwnerDestroyedEarlierInTheFrameDoesNotRun) {
    Recorder* b = Spawn("B");
    // B is created first so that A's callback can capture it. A's ping is due at 0.1 s and B's at
    // 0.2 s, so B is already marked for destruction when its turn comes within the same 0.3 s
    // frame.
    Recorder* a = Spawn("A", nullptr, {.ping = [b](Recorder&) { engine::Destroy(b->gameObject()); }});
    a->Invoke(kPing, 0.1f);
    b->Invoke(kPing, 0.2f);
    Frames(1, 0.3);
    EXPECT_THAT(Only(Take(), {"Ping"}), ElementsAre("A.Ping"));
}

// The call and the routine are both due in frame 30, the frame whose Update
// destroys their owner: neither may run, although the owner is still readable.
TEST_F(SchedulerTest, DestroyedOwnerLosesItsCallsAndRoutines) {
    std::int64_t resumed = -1;
    Recorder* a = Spawn("A", nullptr, {.update = [](Recorder& self) {
                            if (engine::Time::frameCount() == 30) engine::Destroy(self.gameObject());
                        }});
    a->Invoke(kPing, 0.5f);
    a->StartRoutine(MarkAfter(engine::WaitForSeconds{0.5f}, &resumed));
    // After 29 frames about 0.483 s have passed, so the routine is still waiting and must be
    // counted as running.
    Frames(29);
    EXPECT_EQ(engine.RunningRoutines(), 1u);
    // Goes on to frame 60, so that a call or resume that was merely postponed by the destruction
    // would be caught too.
    Frames(31);
    EXPECT_THAT(Only(Take(), {"Ping"}), IsEmpty());
    EXPECT_EQ(resumed, -1);
    EXPECT_EQ(engine.RunningRoutines(), 0u);
    EXPECT_THAT(engine.PendingCalls(), IsEmpty());
}

TEST_F(SchedulerTest, RoutineResumesOncePerFrameAndEnds) {
    Recorder* a = Spawn("A");
    // The count of 2 gives beat.0 at once, beat.1 in the first frame and beat.end in the second.
    // The third frame shows that nothing follows the end.
    a->StartRoutine(a->Beats(&log, "beat", 2));
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "beat.0")) << "runs at once up to its first wait";
    Frames(3);
    EXPECT_THAT(Only(Take(), {"Update", "0", "1", "end"}),
                ElementsAre("A.Update", "beat.1", "A.Update", "beat.end", "A.Update"));
    EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, WaitStartedInAFrameNeverEndsInThatFrame) {
    std::int64_t zeroGame = -1;
    std::int64_t zeroReal = -1;
    std::int64_t nextFrame = -1;
    Spawn("A", nullptr, {.update = [&](Recorder& a) {
              // Without this guard each later Update would start new waits, and those from frame 2
              // would overwrite the results with 3.
              if (engine::Time::frameCount() != 1) return;
              a.StartRoutine(MarkAfter(engine::WaitForSeconds{0.0f}, &zeroGame));
              a.StartRoutine(MarkAfter(engine::WaitForSecondsRealtime{0.0f}, &zeroReal));
              a.StartRoutine(MarkAfter(engine::NextFrame{}, &nextFrame));
          }});
    Frames(3);
    EXPECT_EQ(zeroGame, 2);
    EXPECT_EQ(zeroReal, 2);
    EXPECT_EQ(nextFrame, 2);
}

// The routine's code belongs to A; which object hosts it decides how long it lives.
struct HostCase {
    const char* destroyed;  // "A" (the routine's owner) or "B" (its host)
    bool keepsRunning;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << "destroy " << c.destroyed; }

class RoutineHostTest : public CoreTest, public ::testing::WithParamInterface<HostCase> {};

// The generator names the cases DestroyA and DestroyB.
INSTANTIATE_TEST_SUITE_P(Hosts, RoutineHostTest, ::testing::Values(HostCase{"A", true}, HostCase{"B", false}),
                         [](const auto& info) { return std::string("Destroy") + info.param.destroyed; });

TEST_P(RoutineHostTest, RoutineLivesAsLongAsItsHost) {
    Recorder* a = Spawn("A");
    Recorder* b = Spawn("B");
    b->StartRoutine(a->Beats(&log, "beat", 3));
    // By now beat.0 (logged at the start) and beat.1 (logged in this frame) are out, so the
    // destruction falls in the middle of the routine.
    Frames(1);
    engine::Destroy(engine.Find(GetParam().destroyed));
    Frames(4);
    const CallLog beats = Only(Take(), {"0", "1", "2", "end"});
    if (GetParam().keepsRunning) {
        EXPECT_THAT(beats, ElementsAre("beat.0", "beat.1", "beat.2", "beat.end"));
    } else {
        EXPECT_THAT(beats, ElementsAre("beat.0", "beat.1"));
    }
    // Holds in both cases: the routine has either reached its end or been stopped along with its
    // host.
    EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, DeactivatedHostStopsItsRoutinesForGood) {
    engine::GameObject* parent = engine.CreateObject("Parent");
    Recorder* a = Spawn("A", &parent->transform());
    a->StartRoutine(a->Beats(&log, "beat", 5));
    Frames(1);
    // A itself is not switched off; it becomes inactive through its parent, and that alone has to
    // stop the routine.
    parent->SetActive(false);
    Frames(1);
    EXPECT_EQ(engine.RunningRoutines(), 0u);
    // Being active again does not revive the routine: the log ends at beat.1 although three more
    // frames run.
    parent->SetActive(true);
    Frames(3);
    EXPECT_THAT(Only(Take(), {"0", "1", "2", "3", "4", "end"}), ElementsAre("beat.0", "beat.1"));
}

TEST_F(SchedulerTest, StopAllRoutinesStopsOnlyThatHostsRoutines) {
    Recorder* a = Spawn("A");
    Recorder* b = Spawn("B");
    a->StartRoutine(a->Beats(&log, "a", 3));
    b->StartRoutine(b->Beats(&log, "b", 3));
    // Too late for a.0, which was logged inside StartRoutine; only the rest of A's beats is lost.
    a->StopAllRoutines();
    Frames(4);
    EXPECT_THAT(Only(Take(), {"0", "1", "2", "end"}), ElementsAre("a.0", "b.0", "b.1", "b.2", "b.end"));
}

// The host is held by reference across the waits, so it must still exist when the routine resumes.
engine::Routine Outer(Recorder& host, CallLog* log) {
    log->push_back("outer.0");
    co_await engine::NextFrame{};
    host.StartRoutine(host.Beats(log, "inner", 2));
    log->push_back("outer.after");
    co_await engine::NextFrame{};
    log->push_back("outer.end");
}

// The inner routine runs at once up to its first wait, waits a whole frame,
// and outlives the routine that started it.
TEST_F(SchedulerTest, RoutineStartsAnotherRoutine) {
    Recorder* a = Spawn("A");
    Take();
    // outer.0 is logged here. Frame 1 gives inner.0 and outer.after, frame 2 outer.end and
    // inner.1, frame 3 inner.end. Routines resume in the order they were started, and one started
    // during that pass is not resumed again in it.
    a->StartRoutine(Outer(*a, &log));
    Frames(4);
    EXPECT_THAT(Only(Take(), {"0", "1", "after", "end"}),
                ElementsAre("outer.0", "inner.0", "outer.after", "outer.end", "inner.1", "inner.end"));
}

TEST_F(SchedulerTest, RoutineOnAnInactiveOrDestroyedHostIsRefused) {
    Recorder* inactive = Spawn("Inactive");
    inactive->gameObject()->SetActive(false);
    Recorder* doomed = Spawn("Doomed");
    // No frame runs after this, so the object is marked as destroyed but its pointer can still be
    // used for the refused start below.
    engine::Destroy(doomed->gameObject());
    Take();

    inactive->StartRoutine(inactive->Beats(&log, "inactive", 1));
    EXPECT_TRUE(LoggedContaining("inactive or destroyed"));
    doomed->StartRoutine(doomed->Beats(&log, "doomed", 1));
    EXPECT_TRUE(LoggedContaining("inactive or destroyed"));
    EXPECT_EQ(engine.RunningRoutines(), 0u);
    inactive->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_THAT(Only(Take(), {"0", "end"}), IsEmpty()) << "not even the part before the first wait";
}

}  // namespace
}  // namespace coretest
