/*
 * Turns key and pointer events, queued as they arrive, into a steady view that the game reads
 * through statics. BeginFrame moves queued input into the frame's state, taking at most one
 * pointer press or release, and later events wait for the next frame. Presses and releases are
 * also kept in separate flags for fixed steps, which FixedStep clears. The statics ask the newest
 * live input system and report nothing pressed when there is none.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {
namespace {

// Every live input system, oldest first; the statics read the newest. A list
// rather than one pointer, so that systems may go in any order.
std::vector<InputSystem*>& Live() {
    // Built during the first system's constructor, so it outlives even an input system with static
    // lifetime, whose destructor still needs the list.
    static std::vector<InputSystem*> live;
    return live;
}

const InputSystem* Current() { return Live().empty() ? nullptr : Live().back(); }

bool gMultiTouch = true;

// Indexed by the value of Key, so the order must match the enum. A key added without a name here
// still compiles, with an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {"Escape", "Space", "A",
                                                                                          "Q",      "F3",    "F12"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Passing a negative char to tolower is undefined, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// ---------------------------------------------------------------------------
// The game's view

bool Input::GetKeyDown(Key key) {
    const InputSystem* s = Current();
    return s && s->keyDown(key);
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
    // A frame may run no fixed step or several, so the per-frame flag could be missed or seen
    // twice there.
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
    if (!Live().empty()) Live().back()->CapturePointer();
}
bool Input::pointerCaptured() {
    const InputSystem* s = Current();
    return s && s->pointerCaptured();
}
// Ignores capture, so whoever took the press can still follow it. The down and up flags are the
// frame's, even inside a fixed step.
Input::PointerState Input::RawPointer() {
    const InputSystem* s = Current();
    if (!s) return {};
    return {s->pointerDown(), s->pointerHeld(), s->pointerUp(), s->pointerPosition()};
}
Vector2 Input::mousePosition() {
    const InputSystem* s = Current();
    return s ? s->pointerPosition() : Vector2{};
}
bool Input::multiTouchEnabled() { return gMultiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { gMultiTouch = enabled; }

std::string_view Input::KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}

// Leaves `out` untouched when no name matches.
bool Input::KeyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (EqualsIgnoreCase(name, kKeyNames[i])) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// The platform's side

InputSystem::InputSystem() {
    if (!Live().empty())
        LogWarning("INPUT", "a second input system was made; the newest one now feeds the game until it goes");
    Live().push_back(this);
}

// Removes by value, wherever the system stands in the list; if it was the newest, the one before
// it feeds the game again.
InputSystem::~InputSystem() { std::erase(Live(), this); }

// Repeated presses of a key before the next frame merge into one.
void InputSystem::QueueKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index < kKeyCount) queuedKeys_[index] = true;
}

// Claims a press before BeginFrame latches it, so the game does not see it.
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
    latchedKeys_ = queuedKeys_;
    queuedKeys_.fill(false);

    downThisFrame_ = false;
    upThisFrame_ = false;
    std::size_t used = 0;
    bool transitioned = false;
    // With Down, Move, Up queued while released, this frame takes Down and Move and ends at the
    // Move's position; Up waits for the next frame, so a quick tap is still seen as held for one
    // frame.
    for (; used < pointerQueue_.size(); ++used) {
        const PointerEvent& e = pointerQueue_[used];
        // A Down while held, or an Up while released, only moves the pointer.
        const bool changes = (e.kind == PointerKind::Down && !held_) || (e.kind == PointerKind::Up && held_);
        if (changes && transitioned) break;  // a second transition belongs to the next frame
        position_ = e.position;
        if (!changes) continue;
        transitioned = true;
        held_ = e.kind == PointerKind::Down;
        (held_ ? downThisFrame_ : upThisFrame_) = true;
    }
    pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<std::ptrdiff_t>(used));
    // A transition stays visible to fixed steps until one has run.
    downSinceFixedStep_ = downSinceFixedStep_ || downThisFrame_;
    // Both flags can be set together, when a press and its release fall in successive frames with
    // no fixed step between.
    upSinceFixedStep_ = upSinceFixedStep_ || upThisFrame_;
    // A taken press is let go the frame after its up, or when a new press begins.
    if (downThisFrame_ || (!held_ && !upThisFrame_)) captured_ = false;
}

// Must come after the step's game code has read the pointer, or that step would miss the
// transition.
void InputSystem::FixedStep(float) {
    downSinceFixedStep_ = false;
    upSinceFixedStep_ = false;
}

bool InputSystem::keyDown(Key key) const {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount && latchedKeys_[index];
}

}  // namespace engine
