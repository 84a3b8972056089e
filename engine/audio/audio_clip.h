// AudioClip: a sound to play, as mono PCM samples, with its length.
//
// The game makes its sounds in code. A clip carries the function that makes
// its samples and calls it the first time anything needs them (the audio
// backend uploading the clip, a test measuring it); its length is known from
// the start. So the game's timing (an effect lives for its clip's length)
// needs no samples, and a run without sound never makes any.
//
// Main thread only, like the rest of the engine.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Mono samples in [-1, 1].
struct Pcm {
    int sampleRate = 44100;
    std::vector<float> samples;
};

// The samples of one clip, made on first use.
class ClipSamples final {
public:
    using Maker = std::function<std::vector<float>(int sampleRate, std::size_t frames)>;

    ClipSamples(int sampleRate, std::size_t frames, Maker make);
    explicit ClipSamples(Pcm pcm);  // already made

    const Pcm& pcm() const;  // makes them on the first call
    bool made() const { return pcm_.has_value(); }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }

private:
    int sampleRate_ = 44100;
    std::size_t frames_ = 0;
    mutable Maker make_;  // dropped once it has run
    mutable std::optional<Pcm> pcm_;
};

struct AudioClip {
    std::string name;
    float length = 0.0f;                                   // seconds
    std::shared_ptr<const ClipSamples> samples = nullptr;  // null: a clip with a length and nothing to hear
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip of `seconds` whose samples `make` fills on first use; the length is the whole frames it holds.
AudioClipRef MakeClip(std::string name, double seconds, ClipSamples::Maker make, int sampleRate = 44100);
// A clip of samples already made.
AudioClipRef ClipFromPcm(std::string name, Pcm pcm);

}  // namespace engine
