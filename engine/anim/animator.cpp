#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/system/accessibility.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The child reached from `root` by child names joined with '/'; empty names
// between slashes are skipped, so "a//b" and "/a/b" mean "a/b".
GameObject* FindByPath(GameObject& root, std::string_view path) {
    // An empty path never enters the loop and yields `root` itself; a name that is not found makes
    // `at` null, which ends the walk with null.
    Transform* at = &root.transform();
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!name.empty()) at = at->Find(name);
    }
    return at ? at->gameObject() : nullptr;
}

const char* PropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::GroupAlpha:
            return "GroupAlpha";
        case AnimProperty::AnchoredPosition:
            return "AnchoredPosition";
        case AnimProperty::LocalPosition:
            return "LocalPosition";
        case AnimProperty::LocalScale:
            return "LocalScale";
        case AnimProperty::LocalEuler:
            return "LocalEuler";
        case AnimProperty::Active:
            return "Active";
    }
    return "?";
}

// An angle's bits: the turns are made again only when an angle changes, and -0 or a NaN must count as a change too.
// (memcpy rather than std::bit_cast, which the browser build's library lacks.)
std::uint32_t Bits(float angle) {
    std::uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    return bits;
}

}  // namespace

// ---------------------------------------------------------------------------
// Clip data

Vector3 AnimTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // Checked before blending: at the last key's time the blend below could
    // round to just short of the key, and a fade must end exactly on it.
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than `time`. The two checks above rule out both ends of
    // the list, so `next - 1` and `next` both exist. With keys at 0, 0.2 and 0.5, time 0.2 gives a
    // = 0.2, b = 0.5 and u = 0. Of two keys sharing one time the later becomes `a`, which makes
    // the value jump there.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& a = *(next - 1);
    const AnimKey& b = *next;
    if (property == AnimProperty::Active) return a.value;
    const float u = (time - a.time) / (b.time - a.time);  // a.time <= time < b.time, so the span is positive
    const Vector3 v = a.value * (1.0f - u) + b.value * u;
    if (!springy || !Accessibility::reducedMotion()) return v;
    // The limits are sorted per axis because a track may run downwards and std::clamp needs low
    // before high. Keys 0, 1.2, 1 sampled at the 1.2 peak give 1.
    const Vector3 &from = keys.front().value, &to = keys.back().value;
    auto between = [](float x, float p, float q) { return std::clamp(x, std::min(p, q), std::max(p, q)); };
    return {between(v.x, from.x, to.x), between(v.y, from.y, to.y), between(v.z, from.z, to.z)};
}

// Reads only each track's last key, so it relies on keys being in time order. Tracks that end
// earlier hold their last value until the longest one is done.
float AnimClip::length() const {
    float longest = 0.0f;
    for (const AnimTrack& t : tracks)
        if (!t.keys.empty()) longest = std::max(longest, t.keys.back().time);
    return longest;
}

// The first of several states with the same name wins. The result points into `states`, so it is
// valid only while the controller lives and that vector is unchanged; Begin keeps a shared pointer
// for this reason.
const AnimClip* AnimatorController::FindState(const std::string& name) const {
    for (const AnimClip& c : states)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimTrigger* AnimatorController::FindTrigger(const std::string& name) const {
    for (const AnimTrigger& t : triggers)
        if (t.name == name) return &t;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Requests

void Animator::Play(const std::string& state) {
    const AnimClip* clip = controller ? controller->FindState(state) : nullptr;
    if (!clip) {
        WarnUnknown("state", state);
        return;
    }
    if (!begun_) {
        pending_ = state;  // the last request before Start wins
        return;
    }
    Begin(*clip);
}

void Animator::SetTrigger(const std::string& name) {
    const AnimTrigger* trigger = controller ? controller->FindTrigger(name) : nullptr;
    if (!trigger) {
        WarnUnknown("trigger", name);
        return;
    }
    // Checked before the Start test too, so a trigger with a dangling state is reported when it is
    // set and never parked.
    const AnimClip* clip = controller->FindState(trigger->state);
    if (!clip) {
        LogWarning("ANIM", "'" + gameObject()->name() + "': trigger '" + name + "' leads to state '" + trigger->state +
                               "', which the controller does not have; add the state or fix the trigger");
        return;
    }
    if (!begun_) {
        pending_ = trigger->state;
        return;
    }
    Begin(*clip);
}

// A looping clip counts as playing until another state replaces it, and a clip frozen halfway by
// disabling still counts as well.
bool Animator::isPlaying() const { return clip_ && (clip_->loop || !finished_); }

void Animator::WarnUnknown(const char* what, const std::string& name) const {
    const std::string object = gameObject() ? gameObject()->name() : std::string("(no object)");
    if (!controller) {
        LogWarning("ANIM", "'" + object + "' has no controller, so " + what + " '" + name +
                               "' does nothing; assign Animator::controller first");
        return;
    }
    LogWarning("ANIM", "'" + object + "' has no " + what + " '" + name + "'; nothing was played");
}

// ---------------------------------------------------------------------------
// Lifecycle

void Animator::Start() {
    // Set before Begin, whose first pose may run callbacks that call Play. With the flag still
    // false, such a request would be parked in `pending_`, which only Start reads.
    begun_ = true;
    const std::string first = !pending_.empty() ? std::exchange(pending_, {})
                              : controller      ? controller->defaultState
                                                : "";
    if (first.empty() || !controller) return;
    if (const AnimClip* clip = controller->FindState(first))
        Begin(*clip);
    else
        WarnUnknown("state", first);  // the default state, or a request made before the controller was replaced
}

void Animator::OnEnable() {
    // The exchange comes first so that `rewind_` is cleared whatever the other tests say. Before
    // Start has run, the choice of the first state is left to Start.
    if (!std::exchange(rewind_, false) || !begun_ || !controller || controller->defaultState.empty()) return;
    if (const AnimClip* clip = controller->FindState(controller->defaultState)) Begin(*clip);
}

void Animator::OnDisable() {
    // Only a deactivated object rewinds; a disabled animator keeps its place.
    if (!gameObject()->activeInHierarchy()) rewind_ = true;
}

void Animator::Update() {
    if (!clip_ || finished_) return;
    // The frame a state begins shows its first pose; time runs from the next
    // frame on, whichever phase or behaviour asked for the state.
    if (playFrame_ != Time::frameCount()) time_ += Time::deltaTime();
    const float length = clip_->length();
    if (clip_->loop) {
        // The remainder carries over, so loops do not drift: with length 0.5, a clock of 0.58
        // becomes 0.08. A zero length is kept away from fmod, which would return NaN.
        time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
    } else if (time_ >= length) {
        time_ = length;
        // Must precede Apply: if a callback in there begins another state, Begin's `finished_ =
        // false` has to be the last write.
        finished_ = true;
    }
    Apply(time_);
}

// `clip` must belong to the present `controller`, since that is what `playing_` keeps alive. Every
// field is set before Apply, which reads them and may re-enter this method. On an inactive object
// no pose is written here; Update writes it once the animator runs again.
void Animator::Begin(const AnimClip& clip) {
    ++generation_;
    playing_ = controller;
    clip_ = &clip;
    current_ = clip.name;
    time_ = 0.0f;
    finished_ = false;
    playFrame_ = Time::frameCount();
    rewind_ = false;  // a state asked for while the object was off wins over the default state
    bindings_.assign(clip.tracks.size(), Binding{});
    if (isActiveAndEnabled()) Apply(0.0f);
}

// ---------------------------------------------------------------------------
// Writing the pose

GameObject* Animator::Resolve(const AnimTrack& track, Binding& binding) {
    // While the handle yields an object the path is not walked again, so a child renamed during
    // the state stays bound. Otherwise each pass searches anew and picks up a child added later.
    if (GameObject* cached = binding.target.get()) return cached;
    GameObject* found = FindByPath(*gameObject(), track.path);
    if (found) {
        binding.target = found;
    } else if (!std::exchange(binding.warned, true)) {
        LogWarning("ANIM", "'" + gameObject()->name() + "' state '" + current_ + "': no child at path '" + track.path +
                               "'; its track is skipped");
    }
    return found;
}

Quaternion Animator::Binding::Euler(Vector3 degrees) {
    const std::uint32_t x = Bits(degrees.x);
    const std::uint32_t z = Bits(degrees.z);
    if (!turnsMade || x != turnedX || z != turnedZ) {
        turnX = Quaternion::AngleAxis(degrees.x, Vector3::right());
        turnZ = Quaternion::AngleAxis(degrees.z, Vector3::forward());
        turnedX = x;
        turnedZ = z;
        turnsMade = true;
    }
    return Quaternion::AngleAxis(degrees.y, Vector3::up()) * turnX * turnZ;
}

void Animator::Apply(float time) {
    const std::uint64_t generation = generation_;
    const AnimClip& clip = *clip_;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        if (track.keys.empty()) continue;
        Binding& binding = bindings_[i];
        GameObject* target = Resolve(track, binding);
        if (!target) continue;
        const Vector3 v = track.Sample(time);
        bool missing = false;
        switch (track.property) {
            case AnimProperty::GroupAlpha:
                if (auto* group = target->GetComponent<CanvasGroup>())
                    group->alpha = v.x;
                else
                    missing = true;
                break;
            case AnimProperty::AnchoredPosition:
                if (auto* rect = target->GetComponent<RectTransform>())
                    rect->anchoredPosition = {v.x, v.y};
                else
                    missing = true;
                break;
            case AnimProperty::LocalPosition:
                target->transform().setLocalPosition(v);
                break;
            case AnimProperty::LocalScale:
                target->transform().setLocalScale(v);
                break;
            case AnimProperty::LocalEuler:
                target->transform().setLocalRotation(binding.Euler(v));
                break;
            case AnimProperty::Active: {
                // May run OnEnable / OnDisable here, which may play another state:
                // the clip stays alive until this pass has seen that and stopped.
                const std::shared_ptr<const AnimatorController> keep = playing_;
                target->SetActive(v.x > 0.5f);
                if (generation != generation_) return;
                break;
            }
        }
        if (missing && !std::exchange(binding.warned, true))
            LogWarning("ANIM", "'" + gameObject()->name() + "' state '" + current_ + "': '" + target->name() +
                                   "' has no component for " + PropertyName(track.property) + "; its track is skipped");
    }
}

}  // namespace engine
