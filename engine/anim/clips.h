// Clip builders: the short animations scene code needs, each one track.
//
//     AnimatorController popup{{Fade("FadeIn", 0, 1, 0.25f), Fade("FadeOut", 1, 0, 0.25f)}, {}, ""};
//     Merge("Show", {Fade("", 0, 1, 0.2f), Move("", "Label", AnimProperty::AnchoredPosition, {0, -50}, {0, 0}, 0.2f)});
//
// Every builder keys its track at 0 and at `seconds`, so a clip that does
// not loop ends exactly on `to`. A negative duration counts as 0.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/animator.h"

namespace engine {

// The opacity of the own object's CanvasGroup from `from` to `to`.
AnimClip Fade(std::string name, float from, float to, float seconds);
// The local scale of the object at `path` (empty: the own object).
AnimClip ScaleTo(std::string name, std::string path, Vector3 from, Vector3 to, float seconds);
// Any property of the object at `path` from `from` to `to`.
AnimClip Move(std::string name, std::string path, AnimProperty property, Vector3 from, Vector3 to, float seconds);
// One property held at `value`: a resting pose for a default state.
AnimClip Hold(std::string name, std::string path, AnimProperty property, Vector3 value);
// A property along any keys (in time order).
AnimClip Keys(std::string name, std::string path, AnimProperty property, std::vector<AnimKey> keys);
// The tracks of several clips as one state named `name`; it loops when any of them does.
AnimClip Merge(std::string name, std::initializer_list<AnimClip> clips);
// The same clip, looping.
AnimClip Looping(AnimClip clip);

}  // namespace engine
