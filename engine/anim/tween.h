// Value tweens: a number animated between two values, with a callback at
// every update, attached to an object.
//
//     engine::Tween::Value(label, 1.0f, 1.2f, 0.5f, [t](float v) { t->setLocalScale({v, v, 1}); })
//         .PingPong();
//     engine::Tween::Cancel(label);  // every tween attached to `label`
//
// Tweens advance in game time once per frame, in the Update phase, and die
// with their object. Guarantees:
// - A tween starts counting in the frame after the one it was made in, so
//   its values do not depend on which behaviour's Update made it.
// - A tween that does not repeat calls back with exactly `to` last, in the
//   frame its time is over, and is then removed.
// - A callback may cancel tweens (its own included) or start new ones; a
//   tween started in a callback first runs in the next frame.
// - A tween on an inactive object waits, frozen, until the object is active.
// The tweens live on a hidden runner behaviour that the first tween adds to
// its object, so they go when the object is destroyed.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/game_object.h"

namespace engine {

class TweenRef {
public:
    TweenRef& PingPong();  // back and forth without end: from, to, from, ... each leg `seconds` long
    TweenRef& Loop();      // from the start again without end
    bool valid() const;    // the tween is still attached to a live object
    std::uint64_t id() const { return id_; }

private:
    friend struct Tween;
    TweenRef(GameObject* owner, std::uint64_t id) : owner_(owner), id_(id) {}
    Handle<GameObject> owner_;
    std::uint64_t id_ = 0;
};

struct Tween {
    // From `from` to `to` over `seconds`, calling `onUpdate` with each value (the last one exactly `to`).
    // A null or destroyed owner is logged and gives a ref that is not valid.
    static TweenRef Value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
    static void Cancel(GameObject* owner);  // every tween attached to `owner`, not its children's
    static int Count(const GameObject* owner);
};

}  // namespace engine
