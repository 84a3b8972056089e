/*
 * Builds animation clips from short argument lists: Fade and ScaleTo go through Move, and Move and
 * Hold through Keys, which makes a clip of one track, while Merge and Looping work on finished
 * clips.
 */
#include "engine/anim/clips.h"

#include <algorithm>
#include <utility>

namespace engine {

// Nothing sorts `keys` here; they must arrive in time order, because AnimTrack::Sample searches
// them by halving.
AnimClip Keys(std::string name, std::string path, AnimProperty property, std::vector<AnimKey> keys) {
    AnimClip clip;
    clip.name = std::move(name);
    clip.tracks.push_back(AnimTrack{std::move(path), property, std::move(keys)});
    return clip;
}

AnimClip Move(std::string name, std::string path, AnimProperty property, Vector3 from, Vector3 to, float seconds) {
    return Keys(std::move(name), std::move(path), property, {{0.0f, from}, {std::max(0.0f, seconds), to}});
}

AnimClip Fade(std::string name, float from, float to, float seconds) {
    return Move(std::move(name), "", AnimProperty::GroupAlpha, {from, 0, 0}, {to, 0, 0}, seconds);
}

AnimClip ScaleTo(std::string name, std::string path, Vector3 from, Vector3 to, float seconds) {
    return Move(std::move(name), std::move(path), AnimProperty::LocalScale, from, to, seconds);
}

AnimClip Hold(std::string name, std::string path, AnimProperty property, Vector3 value) {
    // A single key samples to the same value at every time, so when merged it holds for the whole
    // clip.
    return Keys(std::move(name), std::move(path), property, {{0.0f, value}});
}

AnimClip Merge(std::string name, std::initializer_list<AnimClip> clips) {
    AnimClip merged;
    merged.name = std::move(name);
    for (const AnimClip& c : clips) {
        merged.tracks.insert(merged.tracks.end(), c.tracks.begin(), c.tracks.end());
        // One looping part makes the whole clip loop, over the longest track's length.
        merged.loop = merged.loop || c.loop;
    }
    return merged;
}

AnimClip Looping(AnimClip clip) {
    clip.loop = true;
    return clip;
}

}  // namespace engine
