// Synth: the building blocks sounds are made from in code.
//
// Oscillators, envelopes, filters, a few drums and whole-buffer effects,
// all deterministic (the noise is seeded), all working on mono float
// buffers. A Track is the buffer sounds are mixed into; a looping track
// wraps, so whatever rings past its end is heard at its start and the
// effects run around it: a loop made this way has no seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr double kTwoPi = 6.283185307179586;

double NoteHz(double note);  // a MIDI note number (60 middle C, 69 the A of 440 Hz) to Hz

// Seeded white noise in [-1, 1].
class Noise final {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next();
    float Unit();  // in [0, 1)

private:
    std::uint32_t state_ = 0x9e3779b9u;
};

// One sine cycle at `cycles` (only the fraction counts), from a table: cheap enough for thousands of voices.
float SineAt(double cycles);

// A state-variable low-pass filter (the topology-preserving form: stable while its corner moves).
class LowPassFilter final {
public:
    void Set(float hz, float resonance, int sampleRate);  // resonance 0 (none) to 0.95
    float Process(float x);

private:
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// One-pole filters, 6 dB per octave.
class OnePole final {
public:
    void Set(float hz, int sampleRate);
    float LowPass(float x);
    float HighPass(float x) { return x - LowPass(x); }

private:
    float k_ = 1.0f;
    float y_ = 0.0f;
};

// The buffer sounds are mixed into.
class Track final {
public:
    Track(int sampleRate, std::size_t frames, bool loop) : rate_(sampleRate), loop_(loop), samples_(frames, 0.0f) {}

    int rate() const { return rate_; }
    bool loop() const { return loop_; }
    std::size_t size() const { return samples_.size(); }
    std::int64_t FrameAt(double seconds) const;
    // Adds to one sample: a loop wraps the index around, a one-shot drops what falls outside.
    void Add(std::int64_t frame, float value);
    // Adds next() to `count` samples from `first` on, with Add's wrapping, at the cost of a plain loop.
    template <class Next>
    void Mix(std::int64_t first, std::int64_t count, Next&& next);
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float> Take() { return std::move(samples_); }

private:
    int rate_ = 44100;
    bool loop_ = false;
    std::vector<float> samples_;
};

template <class Next>
void Track::Mix(std::int64_t first, std::int64_t count, Next&& next) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    if (n == 0 || count <= 0) return;
    float* out = samples_.data();
    if (!loop_) {
        for (std::int64_t i = 0; i < count; ++i) {
            const float v = next();
            if (first + i >= 0 && first + i < n) out[first + i] += v;
        }
        return;
    }
    std::int64_t at = first % n;
    if (at < 0) at += n;
    for (std::int64_t i = 0; i < count; ++i) {
        out[at] += next();
        if (++at == n) at = 0;
    }
}

enum class Wave { Sine, Triangle, Saw, Square };  // saw and square are band-limited

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.2f;     // seconds to fall (exponentially) to the sustain level
    float sustain = 0.6f;   // level while held, 0 to 1
    float release = 0.2f;   // seconds to silence after the hold
};

struct Voice {
    Wave wave = Wave::Sine;
    float gain = 0.2f;
    Envelope envelope;
    float pulseWidth = 0.5f;   // of the square wave
    float detuneCents = 0.0f;  // a second oscillator this much above the first (0: one oscillator)
    float octaveMix = 0.0f;    // a sine an octave below, at this level
    float cutoff = 0.0f;       // low-pass corner in Hz (0: no filter)
    float cutoffBoost = 0.0f;  // Hz above the corner at the attack, gone with the decay
    float resonance = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float slideSemitones = 0.0f;  // the note starts this far off its pitch and glides there
    float slideSeconds = 0.05f;
};

// Mixes one note into `track`: from `start` seconds, held `hold` seconds, then its release.
void Note(Track& track, double start, double hold, double hz, const Voice& voice);

// Drums, each one hit at `at` seconds.
void Kick(Track& track, double at, float gain);
void Snare(Track& track, double at, float gain, std::uint32_t seed);
void HiHat(Track& track, double at, float gain, bool open, std::uint32_t seed);
void Shaker(Track& track, double at, float gain, std::uint32_t seed);
void Cymbal(Track& track, double at, float gain, std::uint32_t seed);  // a crash cymbal, ringing a second
void Tom(Track& track, double at, float gain, double hz);              // a tom of a fill, tuned to `hz`

// Whole-track effects; on a loop they run around the wrap.
void LowPass(Track& track, float hz);
void HighPass(Track& track, float hz);
// A high shelf: what lies above `hz` lifted by `gain` (0.8 is about +5 dB), for presence.
void Brighten(Track& track, float hz, float gain);
void Echo(Track& track, double delaySeconds, float feedback, float mix);
// A peak limiter: the gain dips ahead of every peak above `ceiling` (looking 1.5 ms ahead, recovering
// over `releaseSeconds`), so nothing passes the ceiling and the sound is not clipped.
void Limit(Track& track, float ceiling, double releaseSeconds = 0.08);
// Soft saturation: tanh of `drive` times the sample, scaled back so a small signal keeps its level.
void Saturate(std::vector<float>& samples, float drive);

// Levels.
float Peak(const std::vector<float>& samples);
void Scale(std::vector<float>& samples, float gain);
// Scales so that the loudest sample is `peak`.
void NormalisePeak(std::vector<float>& samples, float peak);
// Fades the first `in` and last `out` seconds: a one-shot then starts and ends at silence.
void FadeEdges(std::vector<float>& samples, int sampleRate, double in, double out);

}  // namespace engine::synth
