/*
 * Gives a clip its length up front as a whole number of frames, while its samples can come later.
 * A clip from MakeClip holds a maker that the first pcm() call runs and checks; one from
 * ClipFromPcm starts out made, so pcm() returns its samples straight away.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

ClipSamples::ClipSamples(int sampleRate, std::size_t frames, Maker make)
    : sampleRate_(sampleRate), frames_(frames), make_(std::move(make)) {}

ClipSamples::ClipSamples(Pcm pcm)
    : sampleRate_(pcm.sampleRate), frames_(pcm.samples.size()), pcm_(std::move(pcm)), made_(true) {}

bool ClipSamples::made() const { return made_.load(std::memory_order_acquire); }

bool ClipSamples::making() const { return making_.load(std::memory_order_relaxed) && !made(); }

const Pcm& ClipSamples::pcm() const {
    if (made()) return *pcm_;
    std::call_once(once_, [this] {
        if (pcm_) return;  // given whole at construction
        making_.store(true, std::memory_order_relaxed);
        std::vector<float> made = make_ ? make_(sampleRate_, frames_) : std::vector<float>{};
        if (made.size() != frames_) {
            LogWarning("AUDIO", "a clip maker returned " + std::to_string(made.size()) + " samples instead of " +
                                    std::to_string(frames_) + "; the clip is cut or padded to its length");
            made.resize(frames_, 0.0f);
        }
        // Clamping alone would let a NaN through, so anything not finite becomes silence first.
        for (float& s : made) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        pcm_ = Pcm{sampleRate_, std::move(made)};
        // Frees whatever the maker captured; the once flag keeps it from being needed again.
        make_ = nullptr;
        made_.store(true, std::memory_order_release);
    });
    return *pcm_;
}

AudioClipRef MakeClip(std::string name, double seconds, ClipSamples::Maker make, int sampleRate) {
    // Rounds to the nearest frame: 0.1001 s at 44100 Hz is 4414.41, so 4414 frames, and the length
    // below becomes about 0.10009 s.
    const auto frames = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate));
    auto samples = std::make_shared<const ClipSamples>(sampleRate, frames, std::move(make));
    const float length = static_cast<float>(static_cast<double>(frames) / sampleRate);
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, std::move(samples)});
}

AudioClipRef ClipFromPcm(std::string name, Pcm pcm) {
    // Worked out before pcm is moved from below; a rate of zero or less gives length 0 instead of
    // a division by it.
    const float length =
        pcm.sampleRate > 0 ? static_cast<float>(static_cast<double>(pcm.samples.size()) / pcm.sampleRate) : 0.0f;
    auto samples = std::make_shared<const ClipSamples>(std::move(pcm));
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, std::move(samples)});
}

}  // namespace engine
