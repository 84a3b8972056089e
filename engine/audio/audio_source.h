// AudioSource: something in the scene that plays a clip.
//
// The source is the game's view (clip, volume, pitch, looping, mute, playing);
// the audio backend mixes what the sources say. With no backend (headless,
// tests) a source still keeps its state, and a non-looping clip stops once
// its length has played, so the game behaves the same with or without sound.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

// A clip of sound: its name and length; the samples belong to the backend.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    int id = -1;          // the backend's handle, -1 when it has none
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource final : public Cloneable<AudioSource> {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;

    void Play() { playing_ = clip != nullptr; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace engine
