/*
 * Turns key and gamepad presses into a focus that moves between on-screen controls. The focus
 * order is not stored: a step or move rebuilds it by hit testing interactable controls at their
 * centres, so it follows whatever is on top. The focused control is checked again before use and
 * replaced by the first in order when it can no longer be reached. Tab, arrows and presses share
 * that focus and the flag that shows its ring.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/system/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr float kRowShare = 0.02f;          // centres this close in height (share of the screen) read as one row
constexpr float kSliderStep = 0.1f;         // share of a slider's range that Left and Right move it by
constexpr std::int64_t kRecheckFrames = 6;  // the ring's full check of the focus, once in so many frames
constexpr float kOffAxisWeight = 0.5f;      // an arrow prefers the control straight that way, but not far before near

// The cheap flag test comes first; the raycast then proves that nothing covers the centre and that
// no other control takes the hit there.
bool Reachable(const Engine& engine, Selectable& control) {
    if (!control.IsInteractable()) return false;
    return RaycastUi(engine, ScreenCenterOf(*control.gameObject())).selectable == &control;
}

struct Placed {
    Selectable* control = nullptr;
    Vector2 at;  // centre, screen pixels from the top-left
};

// The topmost screen's controls in focus order, with their centres.
std::vector<Placed> Ordered(const Engine& engine) {
    std::vector<Placed> placed;
    for (Selectable* c : engine.FindObjectsOfType<Selectable>())
        if (c->enabled() && Reachable(engine, *c)) placed.push_back({c, ScreenCenterOf(*c->gameObject())});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at.y < b.at.y; });
    // Rows: each starts at the highest control not yet placed and takes those just below it.
    const float tolerance = Canvas::screenSize().y * kRowShare;
    for (std::size_t start = 0; start < placed.size();) {
        // The distance is measured from the row's first control, not the previous one, so a
        // slanting column cannot chain into one row. On a screen 1920 high the tolerance is 38.4
        // pixels: centres at 100 and 130 share a row, 150 starts the next.
        std::size_t end = start + 1;
        while (end < placed.size() && placed[end].at.y - placed[start].at.y <= tolerance) ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                         placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.at.x < b.at.x; });
        start = end;
    }
    // A stable partition keeps reading order within both groups, so several marked controls still
    // follow one another as they are read.
    std::stable_partition(placed.begin(), placed.end(),
                          [](const Placed& p) { return p.control->GetComponent<FocusFirst>() != nullptr; });
    return placed;
}

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine_(engine) {}

FocusNavigator::~FocusNavigator() = default;

FocusNavigator* FocusNavigator::current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<FocusNavigator>() : nullptr;
}

std::vector<Selectable*> FocusNavigator::Order() const {
    std::vector<Selectable*> order;
    for (const Placed& p : Ordered(engine_)) order.push_back(p.control);
    return order;
}

// After a full check at frame 100, frames 101 to 105 test only the control's own interactable
// state; frame 106 goes through focused() and its raycast again.
Selectable* FocusNavigator::ringTarget() {
    Selectable* f = focus_.get();
    if (f && f->IsInteractable() && engine_.clock().frameCount - checkedFrame_ < kRecheckFrames) return f;
    return focused();
}

// Not a plain getter: it restarts the recheck interval, may move the focus to the first control,
// and hides the ring when there is none.
Selectable* FocusNavigator::focused() {
    checkedFrame_ = engine_.clock().frameCount;
    if (Selectable* f = focus_.get(); f && Reachable(engine_, *f)) return f;
    const std::vector<Selectable*> order = Order();
    focus_ = order.empty() ? nullptr : order.front();
    if (!focus_) ring_ = false;
    return focus_.get();
}

// Returns false both when the ring was already visible and when nothing can be focused, so callers
// must still handle an empty screen.
bool FocusNavigator::ShowRing() {
    if (ring_) return false;
    ring_ = focused() != nullptr;
    return ring_;
}

void FocusNavigator::Step(int by) {
    if (ShowRing()) return;
    const std::vector<Selectable*> order = Order();
    if (order.empty()) {
        focus_ = nullptr;
        return;
    }
    const auto n = static_cast<long>(order.size());
    const auto found = std::find(order.begin(), order.end(), focus_.get());
    long next = 0;
    // The second n keeps the remainder from being negative: with 5 controls, stepping -1 from
    // index 0 gives -1, then 4, the last. A focus missing from the order starts at index 0
    // instead.
    if (found != order.end()) next = ((found - order.begin() + by) % n + n) % n;
    focus_ = order[static_cast<std::size_t>(next)];
    ring_ = true;
}

void FocusNavigator::Move(Direction direction) {
    if (ShowRing()) return;
    Selectable* from = focused();
    if (!from) return;
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    // Screen y grows downward, so Down is positive like Right.
    const float sign = direction == Direction::Right || direction == Direction::Down ? 1.0f : -1.0f;
    if (auto* slider = dynamic_cast<Slider*>(from); slider && horizontal) {
        slider->setNormalizedValue(slider->normalizedValue() + sign * kSliderStep);
        return;
    }
    const Vector2 at = ScreenCenterOf(*from->gameObject());
    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const Placed& p : Ordered(engine_)) {
        const Vector2 d = p.at - at;
        const float along = (horizontal ? d.x : d.y) * sign;
        const float across = std::fabs(horizontal ? d.y : d.x);
        // Half a pixel of progress is the least that counts, which leaves out controls level with
        // this one.
        if (p.control == from || along <= 0.5f) continue;  // not that way
        // A control 100 pixels straight ahead costs 100 and beats one 60 ahead and 100 aside,
        // which costs 110. One 300 straight ahead loses to both.
        const float cost = along + kOffAxisWeight * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = p.control;
        }
    }
    if (best) focus_ = best;
}

// Unlike Step and Move, this acts at once even while the ring is hidden. A focused slider only
// gets the ring, as just buttons have a press action.
void FocusNavigator::Press() {
    Selectable* f = focused();
    if (!f) return;
    ring_ = true;
    if (auto* button = dynamic_cast<Button*>(f)) button->Press();
}

void FocusNavigator::BeginFrame() {
    // Runs before the keys are read, so a key pressed in the same frame can bring the ring back.
    if (Input::RawPointer().down) ring_ = false;
    if (Input::GetKeyDown(Key::Tab)) Step(1);
    if (Input::GetKeyDown(Key::BackTab)) Step(-1);
    if (!arrowsSteer || !arrowsSteer()) {
        struct Arrow {
            Key key;
            PadButton pad;
            Direction direction;
        };
        static constexpr Arrow kArrows[] = {{Key::Left, PadButton::DpadLeft, Direction::Left},
                                            {Key::Right, PadButton::DpadRight, Direction::Right},
                                            {Key::Up, PadButton::DpadUp, Direction::Up},
                                            {Key::Down, PadButton::DpadDown, Direction::Down}};
        for (const Arrow& a : kArrows)
            if (Input::GetKeyDown(a.key) || Input::GetPadButtonDown(a.pad)) Move(a.direction);
    }
    if (Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(PadButton::A)) Press();
}

}  // namespace engine
