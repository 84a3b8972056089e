// Input: what each frame sees of the events queued before it.
//
// A probe behaviour reads the statics in FixedUpdate, Update and LateUpdate
// of every frame; each frame is one fixed step long, so all three phases run
// and must agree. The table drives events between frames the way the window
// and the console do.
#include "engine/system/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/services.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::Key;
using engine::Vector2;

// One reading of the statics.
struct Seen {
    bool down = false;
    bool held = false;
    bool up = false;
    Vector2 position;
    std::string keys;  // initials of the keys down: E(scape), S(pace), A, Q

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{down=" << s.down << " held=" << s.held << " up=" << s.up << " pos=(" << s.position.x << ","
              << s.position.y << ") keys='" << s.keys << "'}";
}

Seen Read() {
    Seen s;
    s.down = Input::GetMouseButtonDown();
    s.held = Input::GetMouseButton();
    s.up = Input::GetMouseButtonUp();
    s.position = Input::mousePosition();
    if (Input::GetKeyDown(Key::Escape)) s.keys += 'E';
    if (Input::GetKeyDown(Key::Space)) s.keys += 'S';
    if (Input::GetKeyDown(Key::A)) s.keys += 'A';
    if (Input::GetKeyDown(Key::Q)) s.keys += 'Q';
    return s;
}

// Reads the input in three phases of each frame.
class Probe final : public engine::Cloneable<Probe, engine::Behaviour> {
public:
    explicit Probe(std::vector<std::vector<Seen>>* frames) : frames_(frames) {}

    void FixedUpdate() override {
        frames_->emplace_back();
        frames_->back().push_back(Read());
    }
    void Update() override { frames_->back().push_back(Read()); }
    void LateUpdate() override { frames_->back().push_back(Read()); }

private:
    std::vector<std::vector<Seen>>* frames_ = nullptr;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        engine.AddSystem(&input);
        engine.CreateObject("Probe")->AddComponent<Probe>(&frames);
    }
    ~InputTest() override { engine.RemoveSystem(&input); }

    // Runs one frame of exactly one fixed step; what its phases saw, or a
    // failure when they disagree.
    Seen Frame() {
        engine.RunFrame(engine.clock().fixedDeltaTime);
        EXPECT_FALSE(frames.empty());
        if (frames.empty()) return {};
        const std::vector<Seen>& phases = frames.back();
        EXPECT_EQ(phases.size(), 3u) << "FixedUpdate, Update and LateUpdate each read once";
        for (const Seen& s : phases) EXPECT_EQ(s, phases.front()) << "every phase of a frame sees the same input";
        return phases.front();
    }

    // Queues the events of a script: D down, U up, M move (each at the
    // position given by its order), E Escape, S Space, A, Q.
    void Queue(const std::string& script) {
        for (const char c : script) {
            ++step;
            const Vector2 at{static_cast<float>(step), static_cast<float>(step * 2)};
            switch (c) {
                case 'D':
                    input.QueuePointerDown(at);
                    break;
                case 'U':
                    input.QueuePointerUp(at);
                    break;
                case 'M':
                    input.QueuePointerMove(at);
                    break;
                case 'E':
                    input.QueueKey(Key::Escape);
                    break;
                case 'S':
                    input.QueueKey(Key::Space);
                    break;
                case 'A':
                    input.QueueKey(Key::A);
                    break;
                case 'Q':
                    input.QueueKey(Key::Q);
                    break;
                default:
                    ADD_FAILURE() << "unknown event '" << c << "'";
            }
        }
    }

    engine::Services services;  // the run: the statics read its input system
    engine::Engine engine{services.links()};
    InputSystem input;
    std::vector<std::vector<Seen>> frames;
    int step = 0;
};

// ---------------------------------------------------------------------------
// The latching table

struct FrameStep {
    const char* queued;  // events queued before this frame
    bool down;
    bool held;
    bool up;
    const char* keys;
};

struct LatchCase {
    const char* what;
    std::vector<FrameStep> frames;
};

void PrintTo(const LatchCase& c, std::ostream* os) { *os << c.what; }

class Latching : public InputTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(Latching, EachFrameSeesWhatWasQueuedBeforeIt) {
    const LatchCase& c = GetParam();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        const FrameStep& f = c.frames[i];
        Queue(f.queued);
        const Seen s = Frame();
        EXPECT_EQ(s.down, f.down) << c.what << ", frame " << i + 1;
        EXPECT_EQ(s.held, f.held) << c.what << ", frame " << i + 1;
        EXPECT_EQ(s.up, f.up) << c.what << ", frame " << i + 1;
        EXPECT_EQ(s.keys, f.keys) << c.what << ", frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Latching,
    ::testing::Values(
        LatchCase{"a tap within one frame gap is down, then up",
                  {{"DU", true, true, false, ""}, {"", false, false, true, ""}, {"", false, false, false, ""}}},
        LatchCase{"held across frames",
                  {{"D", true, true, false, ""},
                   {"M", false, true, false, ""},
                   {"", false, true, false, ""},
                   {"U", false, false, true, ""},
                   {"", false, false, false, ""}}},
        LatchCase{"two taps in one gap take four frames, none lost",
                  {{"DUDU", true, true, false, ""},
                   {"", false, false, true, ""},
                   {"", true, true, false, ""},
                   {"", false, false, true, ""},
                   {"", false, false, false, ""}}},
        LatchCase{"lifted and put back in one gap: up, then down again",
                  {{"D", true, true, false, ""}, {"UD", false, false, true, ""}, {"", true, true, false, ""}}},
        LatchCase{"a second down while held is no new press",
                  {{"D", true, true, false, ""}, {"D", false, true, false, ""}, {"U", false, false, true, ""}}},
        LatchCase{"an up while released is nothing", {{"U", false, false, false, ""}, {"M", false, false, false, ""}}},
        LatchCase{"a key queued once is down for one frame only",
                  {{"Q", false, false, false, "Q"}, {"", false, false, false, ""}, {"", false, false, false, ""}}},
        LatchCase{"a key queued twice in one gap is still one frame",
                  {{"EE", false, false, false, "E"}, {"", false, false, false, ""}}},
        LatchCase{"keys are not held back by a deferred pointer event",
                  {{"DUS", true, true, false, "S"}, {"A", false, false, true, "A"}, {"", false, false, false, ""}}},
        LatchCase{"the same key in consecutive gaps is down in both frames",
                  {{"E", false, false, false, "E"}, {"E", false, false, false, "E"}, {"", false, false, false, ""}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------
// Positions

// The down frame shows the last position before the deferred up; the up
// frame shows the up and any move after it.
TEST_F(InputTest, DeferredEventsKeepTheirPositions) {
    input.QueuePointerDown({10, 10});
    input.QueuePointerMove({20, 20});
    input.QueuePointerUp({30, 30});
    input.QueuePointerMove({40, 40});
    EXPECT_EQ(input.queuedPointerEvents(), 4u);

    Seen s = Frame();
    EXPECT_TRUE(s.down);
    EXPECT_EQ(s.position, (Vector2{20, 20}));
    EXPECT_EQ(input.queuedPointerEvents(), 2u) << "the up and the move after it wait for the next frame";

    s = Frame();
    EXPECT_TRUE(s.up);
    EXPECT_EQ(s.position, (Vector2{40, 40}));
    EXPECT_EQ(input.queuedPointerEvents(), 0u);

    s = Frame();
    EXPECT_EQ(s.position, (Vector2{40, 40})) << "the pointer stays where it was last seen";
}

// A drag sends many motion events between two frames; only the last counts
// and the queue does not grow with them.
TEST_F(InputTest, MovesBetweenTransitionsMerge) {
    input.QueuePointerDown({1, 1});
    for (int i = 0; i < 1000; ++i) input.QueuePointerMove({static_cast<float>(i), 5});
    EXPECT_EQ(input.queuedPointerEvents(), 2u);
    const Seen s = Frame();
    EXPECT_TRUE(s.down);
    EXPECT_EQ(s.position, (Vector2{999, 5}));
}

// ---------------------------------------------------------------------------
// Events queued inside a frame, as a behaviour or a console verb would

TEST_F(InputTest, AKeyQueuedDuringAFrameIsDownInTheNextOne) {
    struct Queuer final : engine::Cloneable<Queuer, engine::Behaviour> {
        explicit Queuer(InputSystem* in) : input(in) {}
        void Update() override {
            if (!queued) input->QueueKey(Key::Escape);
            queued = true;
        }
        InputSystem* input = nullptr;
        bool queued = false;
    };
    engine.CreateObject("Queuer")->AddComponent<Queuer>(&input);

    EXPECT_EQ(Frame().keys, "") << "queued after this frame's input was latched";
    EXPECT_EQ(Frame().keys, "E");
    EXPECT_EQ(Frame().keys, "");
}

// ---------------------------------------------------------------------------
// Which system the statics read

// What the fixed steps read, one entry a step.
class FixedProbe final : public engine::Cloneable<FixedProbe, engine::Behaviour> {
public:
    explicit FixedProbe(std::vector<Seen>* steps) : steps_(steps) {}
    void FixedUpdate() override { steps_->push_back(Read()); }

private:
    std::vector<Seen>* steps_ = nullptr;
};

// A frame shorter than the fixed step runs none (at 60 frames a second one in six); the press or release it
// latched still reaches the next fixed step, and only that one, while Update keeps seeing each frame as it is.
TEST(InputSystems, AFixedStepSeesTheTransitionsOfFramesWithoutOne) {
    engine::Services services;
    engine::Engine engine(services.links());
    InputSystem input;
    engine.AddSystem(&input);
    std::vector<Seen> steps;
    engine.CreateObject("Probe")->AddComponent<FixedProbe>(&steps);
    const double step = engine.clock().fixedDeltaTime;
    engine.RunFrame(step);  // the first frame: the probe starts
    steps.clear();

    input.QueuePointerDown({5, 6});
    engine.RunFrame(step * 0.25);  // no fixed step
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(Input::GetMouseButtonDown()) << "the frame itself sees its press";
    engine.RunFrame(step * 0.75);  // one fixed step, two frames after the press
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], (Seen{true, true, false, {5, 6}, ""})) << "the step takes the press";
    EXPECT_FALSE(Input::GetMouseButtonDown()) << "outside the step, this frame has no press of its own";
    engine.RunFrame(step);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1], (Seen{false, true, false, {5, 6}, ""})) << "once taken, a hold";

    input.QueuePointerUp({7, 8});
    engine.RunFrame(step * 0.25);
    engine.RunFrame(step * 0.75);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2], (Seen{false, false, true, {7, 8}, ""})) << "a release likewise";
    engine.RemoveSystem(&input);
}

TEST(InputSystems, TheStaticsReadTheNewestLiveSystemAndNothingWithoutOne) {
    engine::Services services;  // the run the input systems below join
    engine::Engine run(services.links());
    auto older = std::make_unique<InputSystem>();
    older->QueueKey(Key::Space);
    older->QueuePointerDown({3, 4});
    older->BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));

    {
        InputSystem newer;
        EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "the newest system feeds the game";
        EXPECT_FALSE(Input::GetMouseButton());
    }
    EXPECT_TRUE(Input::GetKeyDown(Key::Space)) << "back to the older one when the newer goes";
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), (Vector2{3, 4}));

    older.reset();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), Vector2{});
}

TEST(InputSystems, OutOfRangeKeysAreIgnored) {
    engine::Services services;  // the run the input systems below join
    engine::Engine run(services.links());
    InputSystem input;
    input.QueueKey(Key::Count);
    input.QueueKey(static_cast<Key>(200));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Count));
    EXPECT_FALSE(Input::GetKeyDown(static_cast<Key>(200)));
}

// A press the interface takes (on a modal screen) is hidden from the game from its down frame until the frame
// after its up; the raw state still shows it, and the next press is the game's again.
TEST(InputSystems, ATakenPressIsHiddenUntilItIsReleased) {
    engine::Services services;  // the run the input systems below join
    engine::Engine run(services.links());
    InputSystem input;
    struct Frame {
        const char* what;
        void (*queue)(InputSystem&);
        bool take;
        Seen game;
        bool rawHeld;
    } const frames[] = {
        {"down, taken",
         [](InputSystem& i) {
             i.QueuePointerDown({10, 20});
         },
         true,
         {false, false, false, {10, 20}, ""},
         true},
        {"held", [](InputSystem&) {}, false, {false, false, false, {10, 20}, ""}, true},
        {"up",
         [](InputSystem& i) {
             i.QueuePointerUp({10, 20});
         },
         false,
         {false, false, false, {10, 20}, ""},
         false},
        {"after", [](InputSystem&) {}, false, {false, false, false, {10, 20}, ""}, false},
        {"the next press",
         [](InputSystem& i) {
             i.QueuePointerDown({30, 40});
         },
         false,
         {true, true, false, {30, 40}, ""},
         true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        f.queue(input);
        input.BeginFrame();
        if (f.take) Input::CapturePointer();
        EXPECT_EQ(Read(), f.game);
        EXPECT_EQ(Input::RawPointer().held, f.rawHeld);
    }
    EXPECT_FALSE(Input::pointerCaptured());
    input.QueuePointerUp({30, 40});
    input.BeginFrame();
    input.BeginFrame();
    Input::CapturePointer();  // with no press in progress there is nothing to take
    EXPECT_FALSE(Input::pointerCaptured());
}

TEST(InputSettings, MultiTouchIsOnUntilTurnedOffForTheRun) {
    {
        engine::Services services;
        engine::Engine run(services.links());
        EXPECT_TRUE(Input::multiTouchEnabled());
        Input::setMultiTouchEnabled(false);
        EXPECT_FALSE(Input::multiTouchEnabled());
    }
    engine::Services next;  // a restart
    engine::Engine run(next.links());
    EXPECT_TRUE(Input::multiTouchEnabled()) << "a new run starts with it on";
}

// A system made with no run (no engine, or one without services) feeds no statics; its own queries still work.
TEST(InputSystems, ASystemOutsideARunFeedsNoStatics) {
    engine::Engine bare;
    InputSystem input;
    input.QueueKey(Key::Space);
    input.BeginFrame();
    EXPECT_TRUE(input.keyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(InputSystem::current(), nullptr);
}

// ---------------------------------------------------------------------------
// Key names at the console's boundary

TEST(KeyNames, EveryKeyRoundTripsAndNamesAreCaseInsensitive) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        Key parsed = Key::Count;
        ASSERT_TRUE(Input::KeyFromName(Input::KeyName(key), parsed)) << i;
        EXPECT_EQ(parsed, key);
    }
    Key k = Key::Count;
    EXPECT_TRUE(Input::KeyFromName("escape", k));
    EXPECT_EQ(k, Key::Escape);
    EXPECT_TRUE(Input::KeyFromName("f12", k));
    EXPECT_EQ(k, Key::F12);
    for (const char* bad : {"", "Esc", "Escape ", "F1", "Count"}) EXPECT_FALSE(Input::KeyFromName(bad, k)) << bad;
    EXPECT_EQ(Input::KeyName(Key::Count), "");
}

}  // namespace
