// AudioClip: a sound to play, as mono PCM samples, with its length.
//
// The game makes its sounds in code. A clip carries the function that makes
// its samples and calls it the first time anything needs them (the audio
// backend uploading the clip, a test measuring it); its length is known from
// the start. So the game's timing (an effect lives for its clip's length)
// needs no samples, and a run without sound never makes any.
//
// A clip's samples may be made on another thread (see ClipBaker): the first
// call to pcm() makes them once, whichever thread it comes from, and a call
// meanwhile waits for them. Everything else is main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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
    bool made() const;
    bool making() const;  // another thread is making them now: pcm() would wait for it
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }

private:
    int sampleRate_ = 44100;
    std::size_t frames_ = 0;
    mutable std::once_flag once_;  // the samples are made exactly once, on whichever thread asks first
    mutable Maker make_;           // dropped once it has run
    mutable std::optional<Pcm> pcm_;
    mutable std::atomic<bool> made_{false};    // release/acquire: pcm_ is whole before it reads true
    mutable std::atomic<bool> making_{false};  // relaxed: only a hint whether pcm() would wait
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
