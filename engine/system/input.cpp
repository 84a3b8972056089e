/*
 * Collects the platform's input events and shows them to the game as a state that holds still for
 * a whole frame. The Queue and Set methods of InputSystem store what arrives; BeginFrame latches
 * it, letting through at most one pointer press or release per frame. The static Input functions
 * read the newest live system of the current engine and answer with neutral values when there is
 * none. Pointer transitions are also kept for fixed steps until FixedStep clears them.
 */
#include "engine/system/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// The current engine's input state, null with none.
InputState* State() {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().input : nullptr;
}

// Systems register at the back of the list, so when the newest goes the one before it takes over.
InputSystem* Newest() {
    const InputState* state = State();
    return state && !state->live.empty() ? state->live.back() : nullptr;
}

const InputSystem* Current() { return Newest(); }

// The position in the table is the enum's value, which KeyFromName casts back to Key, so the order
// must follow the enum. A missing name would leave an empty text.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Escape", "Space", "A", "Q", "F3", "F12", "Left", "Right", "Up", "Down", "Enter", "Tab", "BackTab"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadNames = {
    "A", "B", "Start", "DpadLeft", "DpadRight", "DpadUp", "DpadDown"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal is given no end for `b`. The casts are
    // needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <std::size_t N>
bool NameToIndex(const std::array<std::string_view, N>& names, std::string_view name, std::size_t& out) {
    for (std::size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(name, names[i])) {
            out = i;
            return true;
        }
    return false;
}

// The flag of an enum's entry in a table of flags; false past its end.
template <std::size_t N, class E>
bool FlagOf(const std::array<bool, N>& flags, E e) {
    const auto index = static_cast<std::size_t>(e);
    return index < N && flags[index];
}

// Sets the flag of an enum's entry; nothing past the table's end.
template <std::size_t N, class E>
void SetFlag(std::array<bool, N>& flags, E e, bool on) {
    const auto index = static_cast<std::size_t>(e);
    if (index < N) flags[index] = on;
}

// The name of an enum's entry; "" past the table's end.
template <std::size_t N, class E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E e) {
    const auto index = static_cast<std::size_t>(e);
    return index < N ? names[index] : std::string_view{};
}

// -1, 0 or 1 from a pair of opposite held inputs.
float Pair(bool minus, bool plus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); }

// The stick past its dead zone, rescaled so that steering starts from zero at the zone's edge.
float PastDeadZone(float v) {
    const float a = std::fabs(v);
    // With a zone of 0.2, for example, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a full
    // push still gives 1. copysign restores the direction.
    if (a <= Input::kStickDeadZone) return 0.0f;
    return std::copysign((a - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone), v);
}

}  // namespace

// ---------------------------------------------------------------------------
// The game's view

bool Input::GetKeyDown(Key key) {
    const InputSystem* s = Current();
    return s && s->keyDown(key);
}
bool Input::GetKey(Key key) {
    const InputSystem* s = Current();
    return s && s->keyHeld(key);
}
bool Input::GetPadButtonDown(PadButton button) {
    const InputSystem* s = Current();
    return s && s->padButtonDown(button);
}
bool Input::GetPadButton(PadButton button) {
    const InputSystem* s = Current();
    return s && s->padButtonHeld(button);
}
Vector2 Input::padStick() {
    const InputSystem* s = Current();
    return s ? s->padStick() : Vector2{};
}
// Key and pad button of one side count once; opposite sides cancel to 0. The stick is added on
// top, so a held Right with the stick fully right makes 2, which the clamp brings back to 1.
Vector2 Input::SteerAxis() {
    const Vector2 stick = padStick();
    const float x = Pair(GetKey(Key::Left) || GetPadButton(PadButton::DpadLeft),
                         GetKey(Key::Right) || GetPadButton(PadButton::DpadRight)) +
                    PastDeadZone(stick.x);
    const float y = Pair(GetKey(Key::Down) || GetPadButton(PadButton::DpadDown),
                         GetKey(Key::Up) || GetPadButton(PadButton::DpadUp)) +
                    PastDeadZone(stick.y);
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}
namespace {
bool InFixedStep() {
    const Engine* engine = Engine::Current();
    return engine && engine->clock().inFixedStep;
}
}  // namespace

bool Input::GetMouseButtonDown() {
    const InputSystem* s = Current();
    if (!s || s->pointerCaptured()) return false;
    // Fixed steps do not run once per frame, so inside one the transition kept since the last step
    // is read instead of this frame's.
    return InFixedStep() ? s->pointerDownForFixedStep() : s->pointerDown();
}
bool Input::GetMouseButton() {
    const InputSystem* s = Current();
    return s && s->pointerHeld() && !s->pointerCaptured();
}
bool Input::GetMouseButtonUp() {
    const InputSystem* s = Current();
    if (!s || s->pointerCaptured()) return false;
    return InFixedStep() ? s->pointerUpForFixedStep() : s->pointerUp();
}
void Input::CapturePointer() {
    if (InputSystem* s = Newest()) s->CapturePointer();
}
bool Input::pointerCaptured() {
    const InputSystem* s = Current();
    return s && s->pointerCaptured();
}
// Ignores the capture, unlike the GetMouseButton functions, so the pointer can still be followed
// while it is captured.
Input::PointerState Input::RawPointer() {
    const InputSystem* s = Current();
    if (!s) return {};
    return {s->pointerDown(), s->pointerHeld(), s->pointerUp(), s->pointerPosition()};
}
Vector2 Input::mousePosition() {
    const InputSystem* s = Current();
    return s ? s->pointerPosition() : Vector2{};
}
bool Input::multiTouchEnabled() {
    const InputState* state = State();
    // Counts as enabled when there is no input state.
    return !state || state->multiTouch;
}
void Input::setMultiTouchEnabled(bool enabled) {
    if (InputState* state = State()) state->multiTouch = enabled;
}

std::string_view Input::KeyName(Key key) { return NameOf(kKeyNames, key); }

bool Input::KeyFromName(std::string_view name, Key& out) {
    std::size_t i = 0;
    if (!NameToIndex(kKeyNames, name, i)) return false;
    out = static_cast<Key>(i);
    return true;
}

std::string_view Input::PadButtonName(PadButton button) { return NameOf(kPadNames, button); }

bool Input::PadButtonFromName(std::string_view name, PadButton& out) {
    std::size_t i = 0;
    if (!NameToIndex(kPadNames, name, i)) return false;
    out = static_cast<PadButton>(i);
    return true;
}

// ---------------------------------------------------------------------------
// The platform's side

InputSystem::InputSystem() : state_(State()) {
    // Made with no input state, the system is not registered and the game does not read from it.
    if (!state_) return;
    if (!state_->live.empty())
        LogWarning("INPUT", "a second input system was made; the newest one now feeds the game until it goes");
    state_->live.push_back(this);
}

InputSystem::~InputSystem() {
    // Uses the state remembered at construction, since another engine may be current by now.
    // Erasing by value lets systems go in any order.
    if (state_) std::erase(state_->live, this);
}

InputSystem* InputSystem::current() { return Newest(); }

void InputSystem::QueueKey(Key key) { SetFlag(queuedKeys_, key, true); }

void InputSystem::SetKeyHeld(Key key, bool held) { SetFlag(heldKeys_, key, held); }

void InputSystem::QueuePadButton(PadButton button) {
    SetFlag(queuedPad_, button, true);
    if (button == PadButton::B) QueueKey(Key::Escape);  // the back key, whatever reads it
}

// Holding B is not passed on as a held Escape; only its press is, through QueuePadButton.
void InputSystem::SetPadButtonHeld(PadButton button, bool held) { SetFlag(heldPad_, button, held); }

void InputSystem::SetPadStick(Vector2 stick) {
    // std::clamp would let a NaN through, and it would then spread into SteerAxis, so it becomes 0
    // here.
    auto axis = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); };
    stick_ = {axis(stick.x), axis(stick.y)};
}

// Removes a press that is still waiting, so the next BeginFrame does not latch it. A press already
// latched for this frame is not affected.
bool InputSystem::TakeQueuedKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= kKeyCount || !queuedKeys_[index]) return false;
    queuedKeys_[index] = false;
    return true;
}

void InputSystem::QueuePointerDown(Vector2 screenPixels) { pointerQueue_.push_back({PointerKind::Down, screenPixels}); }

void InputSystem::QueuePointerMove(Vector2 screenPixels) {
    // Only the last position before a transition matters, and merging keeps
    // the queue small however many motion events the window sends.
    if (!pointerQueue_.empty() && pointerQueue_.back().kind == PointerKind::Move)
        pointerQueue_.back().position = screenPixels;
    else
        pointerQueue_.push_back({PointerKind::Move, screenPixels});
}

void InputSystem::QueuePointerUp(Vector2 screenPixels) { pointerQueue_.push_back({PointerKind::Up, screenPixels}); }

void InputSystem::BeginFrame() {
    // Presses are copied and cleared, so each lasts one frame, and repeats of a key between two
    // frames merge into one. Held flags and the stick are copied only, as they last until the
    // platform changes them.
    latchedKeys_ = queuedKeys_;
    queuedKeys_.fill(false);
    latchedHeld_ = heldKeys_;
    latchedPad_ = queuedPad_;
    queuedPad_.fill(false);
    latchedPadHeld_ = heldPad_;
    latchedStick_ = stick_;

    downThisFrame_ = false;
    upThisFrame_ = false;
    std::size_t used = 0;
    bool transitioned = false;
    // A quick tap that queues Down and Up between two frames is spread out: the first frame takes
    // the Down and stops at the Up, which the second frame takes. Without this the press would be
    // over before the game saw it.
    for (; used < pointerQueue_.size(); ++used) {
        const PointerEvent& e = pointerQueue_[used];
        // A Down while already held, or an Up while not held, is no transition; it only moves the
        // position.
        const bool changes = (e.kind == PointerKind::Down && !held_) || (e.kind == PointerKind::Up && held_);
        if (changes && transitioned) break;  // a second transition belongs to the next frame
        position_ = e.position;
        if (!changes) continue;
        transitioned = true;
        held_ = e.kind == PointerKind::Down;
        (held_ ? downThisFrame_ : upThisFrame_) = true;
    }
    // Only the events taken are removed; the loop may have stopped early, and the rest open the
    // next frame.
    pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<std::ptrdiff_t>(used));
    // A transition stays visible to fixed steps until one has run.
    downSinceFixedStep_ = downSinceFixedStep_ || downThisFrame_;
    upSinceFixedStep_ = upSinceFixedStep_ || upThisFrame_;
    // A taken press is let go the frame after its up, or when a new press begins.
    if (downThisFrame_ || (!held_ && !upThisFrame_)) captured_ = false;
}

// Has to run after the game code of the same step, which would otherwise find the transitions
// cleared. If a frame has no fixed step, a press waits for the next one; if it has two, only the
// first sees it.
void InputSystem::FixedStep(float) {
    downSinceFixedStep_ = false;
    upSinceFixedStep_ = false;
}

// These read the latched copies, so what the platform queues during a frame stays unseen until the
// next BeginFrame.
bool InputSystem::keyDown(Key key) const { return FlagOf(latchedKeys_, key); }
bool InputSystem::keyHeld(Key key) const { return FlagOf(latchedHeld_, key); }
bool InputSystem::padButtonDown(PadButton button) const { return FlagOf(latchedPad_, button); }
bool InputSystem::padButtonHeld(PadButton button) const { return FlagOf(latchedPadHeld_, button); }

}  // namespace engine
