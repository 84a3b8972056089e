// The OpenAL Soft backend of the audio system. Everything OpenAL lives in
// this file; the rest of the engine and the game see audio_system.h only.
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extensions: no effect sends, no loopback device (OpenLoopback fails there).
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/class_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
constexpr std::launch kOpenDeviceOn = std::launch::deferred;  // no worker threads in the page: opened when settled
#else
constexpr std::launch kOpenDeviceOn = std::launch::async;  // on a worker, beside the scene's build
#endif

constexpr float kMinPitch = 1.0f / 16.0f;
constexpr float kMaxPitch = 16.0f;
constexpr double kLongestRender = 1.0;  // seconds: a longer frame renders this much, the rest is skipped
// No source feeds an effect slot, so no voice needs a send: OpenAL Soft keeps room for each of its 256 voices'
// sends (0.8 MB at its default of 2).
[[maybe_unused]] constexpr ALCint kAuxiliarySends = 0;  // unused in the browser, which has no sends

// The largest magnitude among the samples (a NaN counts as silence), in
// four running maxima so that the compiler can keep them in one register.
float Peak(const std::vector<float>& samples) {
    float peak[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t i = 0;
    for (; i + 4 <= samples.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) {
            const float v = std::fabs(samples[i + k]);
            // A comparison with NaN is false, so the old maximum stays.
            peak[k] = v > peak[k] ? v : peak[k];
        }
    // Takes the up to three samples left after the groups of four: with 10 samples, the last two
    // land in peak[0].
    for (; i < samples.size(); ++i) {
        const float v = std::fabs(samples[i]);
        peak[0] = v > peak[0] ? v : peak[0];
    }
    return std::max(std::max(peak[0], peak[1]), std::max(peak[2], peak[3]));
}

}  // namespace

std::string_view AudioOutputName(AudioOutput output) {
    switch (output) {
        case AudioOutput::Device:
            return "device";
        case AudioOutput::Loopback:
            return "loopback";
        case AudioOutput::None:
            return "none";
    }
    return "none";
}

struct AudioSystem::Backend {
    // The sound device and a context on it, made on a worker: opening a device talks to the sound server, which
    // the first frame need not wait for. Touches nothing of the backend's and writes no log line (the log is the
    // main thread's); null members when no device opened.
    struct Opened {
        ALCdevice* device = nullptr;
        ALCcontext* context = nullptr;
    };
    struct Voice {
        ALuint source = 0;        // made when the source first plays
        std::uint64_t plays = 0;  // the source's play count last handed over
    };
    struct Buffer {
        AudioClipRef clip;  // kept alive as long as its buffer
        ALuint buffer = 0;  // 0: a clip with no samples
    };

    AudioOutput output = AudioOutput::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALCcontext* previousContext = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<AudioSource*, Voice> voices;
    ClassCast<AudioSource> asSource;  // every component of the scene is asked: by class
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<float> scratch;
    std::vector<float> captured;
    bool capturing = false;
    bool warnedNoSource = false;
    float lastPeak = 0.0f;
    double owedFrames = 0.0;      // the fraction of a sample each frame leaves for the next
    std::future<Opened> opening;  // the sound device being opened on a worker; invalid once settled

    ~Backend() {
        SettleDevice(true);
        Close();
    }

    // Takes over the context: on failure it is destroyed here, so the caller has only its device
    // left to close. The context that was current before is remembered for Close().
    bool UseContext(ALCcontext* made) {
        if (!made) return false;
        previousContext = alcGetCurrentContext();
        if (!alcMakeContextCurrent(made)) {
            alcDestroyContext(made);
            return false;
        }
        context = made;
        return true;
    }

    // The device and context OpenDeviceContext made.
    static Opened OpenDeviceContext() {
        Opened opened;
        opened.device = alcOpenDevice(nullptr);
        if (!opened.device) return opened;
#ifdef __EMSCRIPTEN__
        const ALCint* attributes = nullptr;  // the browser refuses a context with any attribute it does not know
#else
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, kAuxiliarySends, 0};
#endif
        opened.context = alcCreateContext(opened.device, attributes);
        if (!opened.context) {
            alcCloseDevice(opened.device);
            opened.device = nullptr;
        }
        return opened;
    }

    // Takes the device the worker opened, once it has (or at once with `wait`), or falls back to the loopback
    // device. Nothing is played before: a source asked to play meanwhile starts when the device comes, and the
    // rest are handed over then.
    void SettleDevice(bool wait) {
        if (!opening.valid()) return;
        if (!wait && opening.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
        const Opened opened = opening.get();
        device = opened.device;
        if (opened.context && UseContext(opened.context)) {
            output = AudioOutput::Device;
            const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
            Log("AUDIO", std::string("playing on the sound device '") + (name ? name : "?") + "'");
            return;
        }
        if (device) alcCloseDevice(device);
        device = nullptr;
        Log("AUDIO",
            "no sound device opened (no sound card?); the game plays on silently through OpenAL's loopback device");
        if (!OpenLoopback())
            LogWarning("AUDIO", "OpenAL's loopback device did not open either; the game plays on without sound");
    }

    bool OpenLoopback() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !supported || !renderSamples) return false;
        device = open(nullptr);
        if (!device) return false;
        if (supported(device, kMixRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            // No head-related filtering and no limiter: the mix is the plain sum of the sources.
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         kMixRate,
                                         ALC_HRTF_SOFT,
                                         ALC_FALSE,
                                         ALC_OUTPUT_LIMITER_SOFT,
                                         ALC_FALSE,
                                         ALC_MAX_AUXILIARY_SENDS,
                                         kAuxiliarySends,
                                         0};
            if (UseContext(alcCreateContext(device, attributes))) {
                output = AudioOutput::Loopback;
                return true;
            }
        }
        alcCloseDevice(device);
        device = nullptr;
        return false;
#endif
    }

    void Close() {
        // Makes a second call harmless, and covers a backend whose output never opened.
        if (!context) return;
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. The context then stops being current before it is destroyed, and the device
        // closes last.
        for (auto& [source, voice] : voices)
            if (voice.source) alDeleteSources(1, &voice.source);
        voices.clear();
        for (auto& [clip, buffer] : buffers)
            if (buffer.buffer) alDeleteBuffers(1, &buffer.buffer);
        buffers.clear();
        alcMakeContextCurrent(previousContext);
        alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        output = AudioOutput::None;
    }

    // Gives the clip's OpenAL buffer, converting and uploading on the first request; 0 means there
    // is nothing to play. This may run the clip's maker, or wait for another thread that is
    // running it.
    ALuint BufferFor(const AudioClipRef& clip) {
        if (!clip || !clip->samples) return 0;
        const auto found = buffers.find(clip.get());
        if (found != buffers.end()) return found->second.buffer;
        // Stored before the outcome is known, so an empty or refused clip stays cached with buffer
        // 0 and is neither converted nor reported again.
        Buffer& entry = buffers[clip.get()];
        entry.clip = clip;
        const Pcm& pcm = clip->samples->pcm();
        if (pcm.samples.empty()) return 0;
        // Scaling by 32767 keeps both ends within 16 bits: 1 becomes 32767 and -1 becomes -32767.
        std::vector<ALshort> pcm16(pcm.samples.size());
        std::transform(pcm.samples.begin(), pcm.samples.end(), pcm16.begin(),
                       [](float s) { return static_cast<ALshort>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
        // Clears any error left by earlier calls, so the check below speaks for this upload alone.
        alGetError();
        alGenBuffers(1, &entry.buffer);
        alBufferData(entry.buffer, AL_FORMAT_MONO16, pcm16.data(), static_cast<ALsizei>(pcm16.size() * sizeof(ALshort)),
                     pcm.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            LogWarning("AUDIO", "OpenAL refused the samples of the clip '" + clip->name + "'; it plays silently");
            alDeleteBuffers(1, &entry.buffer);
            entry.buffer = 0;
        }
        return entry.buffer;
    }

    bool MakeSource(Voice& voice) {
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) {
            // Back to 0, so the source's next Play() tries again; the sound that found no source
            // is dropped, since Sync() has already recorded its play count.
            voice.source = 0;
            if (!warnedNoSource)
                LogWarning("AUDIO", "OpenAL has no source left to play on; sounds beyond its limit stay silent");
            warnedNoSource = true;
            return false;
        }
        // Every sound of the game is heard flat, centred on the listener.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.0f);
        return true;
    }

    void Sync(AudioSource& s, Voice& voice) {
        const bool restarted = s.playCount() != voice.plays;
        // On a sound device, a sound whose samples a worker is still making starts once they are made, a frame
        // or a few later, rather than holding the frame up. The loopback device's mix stays exact: it waits.
        if (output == AudioOutput::Device && restarted && s.playRequested() && s.clip && s.clip->samples &&
            s.clip->samples->making())
            return;
        voice.plays = s.playCount();
        const bool playing = s.playRequested();
        if (!voice.source && !(restarted && playing)) return;
        if (!voice.source && !MakeSource(voice)) return;

        const GameObject* owner = s.gameObject();
        const bool heard = !s.mute && owner && owner->activeInHierarchy();
        alSourcef(voice.source, AL_GAIN, heard ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f);
        alSourcef(voice.source, AL_PITCH, std::isfinite(s.pitch) ? std::clamp(s.pitch, kMinPitch, kMaxPitch) : 1.0f);
        alSourcei(voice.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        if (restarted && playing) {
            alSourceStop(voice.source);
            const ALuint buffer = BufferFor(s.clip);
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
            if (buffer) alSourcePlay(voice.source);
        } else if (!playing) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourceStop(voice.source);
        }
    }

    void SyncAll() {
        if (!context) return;
        for (auto& [source, voice] : voices) Sync(*source, voice);
    }

    void RenderFrames(int frames) {
        // Two floats per frame, left and right: 735 frames need 1470. With 0 frames the buffer is
        // empty and the peak reads 0.
        scratch.resize(static_cast<std::size_t>(frames) * 2);  // the mixer writes every sample
        if (frames > 0) renderSamples(device, scratch.data(), frames);
        lastPeak = Peak(scratch);
        if (capturing) captured.insert(captured.end(), scratch.begin(), scratch.end());
    }
};

AudioSystem::AudioSystem(Engine& engine, AudioOutput wanted) : engine_(engine), backend_(std::make_unique<Backend>()) {
    Backend& b = *backend_;
    if (wanted == AudioOutput::Device) {
        b.opening = std::async(kOpenDeviceOn, &Backend::OpenDeviceContext);
    } else if (wanted == AudioOutput::Loopback) {
        Log("AUDIO", "rendering to OpenAL's loopback device: no sound card is used");
    } else if (wanted == AudioOutput::None) {
        Log("AUDIO", "no sound is mixed: nothing listens to this run");
    }
    if (wanted == AudioOutput::Loopback && !b.OpenLoopback())
        LogWarning("AUDIO", "OpenAL's loopback device did not open either; the game plays on without sound");
    // Sources made before the system: the engine told nobody about them.
    for (const auto& object : engine_.objects())
        for (const auto& component : object->components()) OnComponentAdded(*component);
}

AudioSystem::~AudioSystem() {
    // Gone before its engine (the wrong order, but an easy one to write): the engine must not call it again.
    if (Engine::Current() == &engine_) engine_.RemoveSystem(this);
    backend_.reset();
}

AudioSystem* AudioSystem::Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->FindSystem<AudioSystem>() : nullptr;
}

AudioOutput AudioSystem::output() const {
    backend_->SettleDevice(true);
    return backend_->output;
}

// A device being opened mixes, and so does the loopback device it falls back to.
bool AudioSystem::mixes() const { return backend_->opening.valid() || backend_->output != AudioOutput::None; }

void AudioSystem::Preload(const std::vector<AudioClipRef>& clips) {
    backend_->SettleDevice(true);
    if (!backend_->context) return;
    for (const AudioClipRef& clip : clips) backend_->BufferFor(clip);
}

void AudioSystem::Capture(bool on) {
    backend_->capturing = on;
    // Samples not yet taken are lost here, so call TakeCaptured() before switching off.
    if (!on) backend_->captured.clear();
}

std::vector<float> AudioSystem::TakeCaptured() { return std::exchange(backend_->captured, {}); }

float AudioSystem::lastPeak() const { return backend_->lastPeak; }

std::vector<float> AudioSystem::RenderNow(int frames) {
    Backend& b = *backend_;
    b.SettleDevice(true);
    if (b.output != AudioOutput::Loopback) return {};
    b.SyncAll();
    b.RenderFrames(std::max(0, frames));
    return b.scratch;
}

void AudioSystem::OnComponentAdded(Component& component) {
    if (auto* source = backend_->asSource(component)) backend_->voices.try_emplace(source);
}

void AudioSystem::OnComponentRemoved(Component& component) {
    auto* source = backend_->asSource(component);
    if (!source) return;
    const auto found = backend_->voices.find(source);
    if (found == backend_->voices.end()) return;
    if (found->second.source) {
        alSourceStop(found->second.source);
        alDeleteSources(1, &found->second.source);
    }
    backend_->voices.erase(found);
}

void AudioSystem::Render() {
    Backend& b = *backend_;
    b.SettleDevice(false);
    b.SyncAll();
    if (b.output != AudioOutput::Loopback) return;
    // The frame's real duration: sound runs in real time, whatever the game's time scale.
    b.owedFrames += std::min(engine_.clock().unscaledDeltaTime, kLongestRender) * kMixRate;
    const int frames = static_cast<int>(b.owedFrames);
    b.owedFrames -= frames;
    b.RenderFrames(frames);
}

}  // namespace engine
