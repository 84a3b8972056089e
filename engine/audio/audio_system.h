// AudioSystem: plays the scene's audio sources through OpenAL Soft.
//
// One system per engine: made after the engine, added with AddSystem, and
// destroyed after it (the engine tells it about every source as it ends).
// It follows every AudioSource the engine adds or removes, and once per
// frame, in the render phase (after LateUpdate, so the frame's changes are
// all in), hands each source's clip, gain, pitch, looping and play state to
// OpenAL, which ramps a change of gain over one mix (no clicks). Clips are
// uploaded on first play, or ahead with Preload().
//
// Outputs:
//   Device    the system's default sound device, opened on a worker as the
//             system is made and taken at the first frame it is ready, or
//             at once when output() is asked: no frame waits for the sound
//             server, and a sound asked to start before starts with the
//             device, a frame or two later. Where none opens
//             (no sound card, as on CI) the system falls back to the loopback
//             device and says so once in the log: the game plays on, silently.
//   Loopback  OpenAL's loopback device: nothing reaches a sound card; the
//             system renders each frame's real duration of samples itself,
//             so what would have been heard is exact and repeatable
//             (headless runs, tests). Capture() keeps the samples.
//   None      no OpenAL at all; the sources keep their game state only.
// Any output the system cannot open falls back to the next one down; it
// never fails.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

enum class AudioOutput { Device, Loopback, None };

std::string_view AudioOutputName(AudioOutput output);  // "device", "loopback", "none"

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kMixRate = 44100;  // samples per second of the mix, each of two channels

    AudioSystem(Engine& engine, AudioOutput wanted);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();  // the current engine's (the one added to it), or null

    AudioOutput output() const;  // waits for a device being opened
    bool mixes() const;          // whether any output mixes the sound, answered without waiting for the device

    // Makes and uploads these clips now, so their first play costs nothing.
    void Preload(const std::vector<AudioClipRef>& clips);

    // Loopback only: the samples rendered from now on (interleaved left, right) are kept until taken.
    void Capture(bool on);
    std::vector<float> TakeCaptured();
    // Loopback only: the largest absolute sample of the last frame's mix; 0 on other outputs.
    float lastPeak() const;
    // Loopback only: hands the sources to OpenAL and renders `frames` samples now, outside the frame
    // (a test listening to a scene at rest). The samples are returned and captured when capturing.
    std::vector<float> RenderNow(int frames);

    void OnComponentAdded(Component& component) override;
    void OnComponentRemoved(Component& component) override;
    void Render() override;

private:
    struct Backend;
    Engine& engine_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
