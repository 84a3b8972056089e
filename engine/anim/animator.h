// Animator: named animation states played on an object's properties.
//
// A controller is data: its states, each a clip of tracks, and its triggers,
// each leading to a state from whatever state is playing. A track drives
// one property of the animator's object or of a child (found by a path of
// child names) along keyed values with linear blending between keys: a
// canvas group's opacity, a RectTransform's anchored position, a local
// position, scale or rotation (Euler angles), or the active flag. A clip
// either holds its last key when it ends or loops. The animator advances in
// game time during Update while it is enabled; a disabled animator freezes
// where it is.
//
// Contracts the game relies on:
// - Play() and SetTrigger() restart their state from time 0 and show its
//   first pose at once; the clock starts counting from the next frame, so a
//   state's timing does not depend on which behaviour's Update called it.
// - A clip that does not loop ends exactly on its last keys (a fade to 1
//   leaves the opacity at exactly 1, which is how popups are known to be
//   open) and then stops writing, so code may set those properties again.
// - Before Start, Play() and SetTrigger() are remembered (the last one wins)
//   and played at Start instead of the default state.
// - Disabling the animator freezes it; enabling it resumes where it was.
//   Deactivating its object and activating it again restarts the default
//   state (a panel switched off after its exit animation comes back in its
//   resting pose); without a default state it resumes where it was.
// - An unknown state or trigger writes one "ANIM" warning naming the object
//   and the name, and changes nothing. A track whose path or component is
//   missing is skipped, with one warning per track and state played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

enum class AnimProperty {
    GroupAlpha,        // CanvasGroup::alpha (x of the key)
    AnchoredPosition,  // RectTransform::anchoredPosition (x, y)
    LocalPosition,     // Transform local position (x, y, z)
    LocalScale,        // Transform local scale (x, y, z)
    LocalEuler,        // Transform local rotation as Euler angles (x, y, z)
    Active,            // GameObject active flag (x > 0.5)
};

struct AnimKey {
    float time = 0.0f;
    Vector3 value{};
};

struct AnimTrack {
    std::string path;  // child names joined by '/', empty for the animator's own object
    AnimProperty property = AnimProperty::GroupAlpha;
    std::vector<AnimKey> keys;  // in time order
    bool springy = false;       // keys past the last value are an overshoot, left out in reduced motion

    // The value at `time`: the first key before it, the last key after it, a linear blend in
    // between. The active flag does not blend: it takes the last key at or before `time`. A springy
    // track under reduced motion stays between its first and last values.
    Vector3 Sample(float time) const;
};

struct AnimClip {
    std::string name;  // the state's name
    std::vector<AnimTrack> tracks;
    bool loop = false;
    float length() const;  // the last key's time over all tracks
};

struct AnimTrigger {
    std::string name;
    std::string state;  // the state the trigger plays
};

struct AnimatorController {
    std::vector<AnimClip> states;
    std::vector<AnimTrigger> triggers;
    std::string defaultState;  // played when the animator starts; empty: none

    const AnimClip* FindState(const std::string& name) const;       // null when there is none
    const AnimTrigger* FindTrigger(const std::string& name) const;  // null when there is none
};

class Animator final : public Cloneable<Animator, Behaviour> {
public:
    Animator() = default;
    // A copy shares the controller and starts afresh: no state, no resolved targets.
    Animator(const Animator& o) : Cloneable(o), controller(o.controller) {}

    std::shared_ptr<const AnimatorController> controller;

    void Play(const std::string& state);       // from its start; unknown names are logged and ignored
    void SetTrigger(const std::string& name);  // plays the trigger's state; unknown names are logged
    const std::string& currentState() const { return current_; }
    bool isPlaying() const;                    // a state is playing and has not reached its end
    float stateTime() const { return time_; }  // seconds into the current state (wrapped when it loops)

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Binding {
        Handle<GameObject> target;
        bool warned = false;  // a missing target or component was reported for this play
        // A LocalEuler track's turns about x and z, kept while those angles stay (a coin turns about y alone).
        bool turnsMade = false;
        std::uint32_t turnedX = 0, turnedZ = 0;  // the angles' bits
        Quaternion turnX{}, turnZ{};

        Quaternion Euler(Vector3 degrees);  // as Quaternion::Euler, the same products
    };

    void Begin(const AnimClip& clip);
    void Apply(float time);
    GameObject* Resolve(const AnimTrack& track, Binding& binding);
    void WarnUnknown(const char* what, const std::string& name) const;

    std::string current_;
    float time_ = 0.0f;
    const AnimClip* clip_ = nullptr;
    std::shared_ptr<const AnimatorController> playing_;  // keeps `clip_` alive if `controller` is replaced
    std::vector<Binding> bindings_;                      // one per track of `clip_`
    std::string pending_;                                // a state asked for before Start
    std::int64_t playFrame_ = -1;                        // the frame the state began: it does not advance then
    std::uint64_t generation_ = 0;                       // counts Begin(): a play from inside Apply ends it
    bool begun_ = false;                                 // Start has run
    bool finished_ = false;                              // a clip that does not loop has applied its last keys
    bool rewind_ = false;  // the object was deactivated: restart the default state when it comes back
};

}  // namespace engine
