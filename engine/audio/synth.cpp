/*
 * Synthesises notes and percussion into a Track and shapes the finished mix in place. A note is
 * rendered whole into a scratch buffer and then mixed in; a drum is computed sample by sample
 * inside the callback it gives to Track::Mix. Those callbacks step their own phases, decays and
 * filters, so they have to be called once per frame, in order. The effects work on the track's
 * samples directly, and on a looping track they first work out what the end passes on to the
 * start, so that the wrap is seamless. Noise comes from seeded generators, so equal seeds give
 * equal hits.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <utility>

namespace engine::synth {
namespace {

constexpr int kTableSize = 4096;
// Has to be a power of two: RenderNote tests for it with a bit mask.
constexpr int kCoefficientEvery = 16;       // samples between updates of a moving filter corner
constexpr double kCentRatio = 0.000577623;  // ln 2 / 1200: a cent's change of frequency, nearly

// One entry more than the table size, so that SineAt can read entry i + 1 when i is the last,
// 4095.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// The band-limiting correction of a step at phase 0 (polyBLEP), `dt` the phase step per sample.
float Blep(double t, double dt) {
    // Just after the step the correction is -(1 - x)^2, climbing from -1 to 0 within one sample.
    // With dt = 0.01 and t = 0.005, x is 0.5 and the result -0.25.
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    // Just before the step it is (1 + x)^2, climbing from 0 to 1: t = 0.995 gives x = -0.5 and
    // 0.25. The two sides together turn a jump of 2 into a short curve through its middle.
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

// The fraction of x, without a call to floor (a library call on the baseline x86-64).
inline double Wrap01(double x) {
    // The cast cuts towards zero, so a negative x leaves a negative fraction, moved up by one
    // cycle below: -0.25 becomes 0.75.
    const double f = x - static_cast<double>(static_cast<std::int64_t>(x));
    return f < 0.0 ? f + 1.0 : f;
}

// A phase one step on: steps are below one cycle, so one subtraction wraps it.
inline double Advance(double phase, double step) {
    phase += step;
    return phase >= 1.0 ? phase - 1.0 : phase;
}

// Runs `step` over every sample; around a loop, once first to settle the state at the wrap.
template <class Step>
void RunAround(Track& track, Step step) {
    // What `step` returns in the first pass is dropped; only the state it leaves counts. The
    // callers therefore capture their filter by reference, and the samples are still unchanged
    // when the second pass starts.
    std::vector<float>& s = track.samples();
    if (track.loop())
        for (const float x : s) step(x);
    for (float& x : s) x = step(x);
}

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz. Fractions of a note work too.
double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A xorshift step. Zero maps to itself, so the state has to start at something else. The last line
// spreads 32-bit values over -1 to 1, with 2^31 landing on 0.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::Unit() { return (Next() + 1.0f) * 0.5f; }

float SineAt(double cycles) {
    const double x = Wrap01(cycles) * kTableSize;
    const auto i = static_cast<std::size_t>(x);
    const float f = static_cast<float>(x - static_cast<double>(i));
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Computes the coefficients only and leaves the filter's state alone, so RenderNote can move the
// corner in the middle of a note.
void LowPassFilter::Set(float hz, float resonance, int sampleRate) {
    // The tangent below runs to infinity at half the sample rate, so the corner stops short of it:
    // at 44100 Hz it goes no higher than 19845 Hz.
    const double corner = std::clamp(static_cast<double>(hz), 10.0, 0.45 * sampleRate);
    const auto g = static_cast<float>(std::tan(kTwoPi * 0.5 * corner / sampleRate));
    // The damping: 2 without resonance, 0.1 at the 0.95 limit. At 0 the filter would ring on
    // without end.
    const float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
    a1_ = 1.0f / (1.0f + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// A state-variable filter with two integrators, ic1_ and ic2_. Both v1 and v2 have to be computed
// from the old states before either is updated; v2 is the low-pass output.
float LowPassFilter::Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return v2;
}

// k_ is the share of the distance to the input covered per sample: 900 Hz at a rate of 44100 gives
// about 0.12. The floor of 1 Hz keeps it above zero, so the filter always moves.
void OnePole::Set(float hz, int sampleRate) {
    k_ = static_cast<float>(1.0 - std::exp(-kTwoPi * std::max(1.0f, hz) / sampleRate));
}

float OnePole::LowPass(float x) {
    y_ += k_ * (x - y_);
    return y_;
}

std::int64_t Track::FrameAt(double seconds) const { return std::llround(seconds * rate_); }

// A loop wraps a frame outside the track, so a note's tail sounds over the start: of 100 samples,
// 105 lands on 5 and -3 on 97 (the remainder keeps the sign, hence the second step). A one-shot
// drops it.
void Track::Add(std::int64_t frame, float value) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    if (n == 0) return;
    if (loop_) {
        frame %= n;
        if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(frame)] += value;
}

// Steps an envelope sample by sample: linear attack, exponential fall to the sustain, a rounded release.
class EnvelopeRunner final {
public:
    // `hold` runs from the start of the note and includes the attack. Attack and release last at
    // least one frame, since both are divided by. The fall shrinks to exp(-5), under 1% of the way
    // to the sustain, in `decay` seconds.
    EnvelopeRunner(const Envelope& e, double hold, int rate)
        : attackFrames_(std::max<std::int64_t>(1, std::llround(e.attack * rate))),
          holdFrames_(std::llround(hold * rate)),
          releaseFrames_(std::max<std::int64_t>(1, std::llround(e.release * rate))),
          sustain_(e.sustain),
          fallStep_(std::exp(-5.0 / (std::max(1e-6, static_cast<double>(e.decay)) * rate))) {}

    // Each call is one frame, so it has to be called for every sample, in order.
    float Next() {
        const std::int64_t i = frame_++;
        if (i < holdFrames_) {
            if (i < attackFrames_) {
                level_ = static_cast<double>(i) / static_cast<double>(attackFrames_);
            } else {
                level_ = sustain_ + (1.0 - sustain_) * fall_;
                fall_ *= fallStep_;
            }
            // level_ keeps the last value reached here, and the release starts from it. A note let
            // go after 50 frames of a 100-frame attack fades from 0.49, without a jump; one with
            // no hold at all stays silent.
            return static_cast<float>(level_);
        }
        const double r = static_cast<double>(i - holdFrames_) / static_cast<double>(releaseFrames_);
        // The square rounds the release: halfway through, a quarter of the level is left.
        return r >= 1.0 ? 0.0f : static_cast<float>(level_ * (1.0 - r) * (1.0 - r));
    }

private:
    std::int64_t attackFrames_ = 1;
    std::int64_t holdFrames_ = 0;
    std::int64_t releaseFrames_ = 1;
    double sustain_ = 0.0;
    double fallStep_ = 1.0;
    // What is left of the way from full level down to the sustain: 1 at the end of the attack,
    // then towards 0.
    double fall_ = 1.0;
    double level_ = 0.0;
    std::int64_t frame_ = 0;
};

// `phase` has to lie in 0 to 1. Only the shapes that jump, saw and square, use `dt`, to soften the
// jump.
template <Wave W>
inline float WaveAt(double phase, double dt, float pulseWidth) {
    if constexpr (W == Wave::Sine) {
        return SineAt(phase);
    } else if constexpr (W == Wave::Triangle) {
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    } else if constexpr (W == Wave::Saw) {
        return static_cast<float>(2.0 * phase - 1.0) - Blep(phase, dt);
    } else {
        // The phase counted from the falling edge, so that the same correction serves both edges:
        // with a pulse width of 0.25, phase 0.3 becomes 1.05 and wraps to 0.05.
        double shifted = phase + 1.0 - pulseWidth;
        if (shifted >= 1.0) shifted -= 1.0;
        return (phase < pulseWidth ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(shifted, dt);
    }
}

// One note's samples into `out`, for one wave shape.
template <Wave W>
void RenderNote(std::vector<float>& out, double hold, double hz, const Voice& v, int rate) {
    const auto frames = static_cast<std::int64_t>(out.size());
    const double perFrame = 1.0 / rate;
    const double detune = std::pow(2.0, v.detuneCents / 1200.0);
    const bool detuned = v.detuneCents != 0.0f;
    const bool vibrato = v.vibratoCents > 0.0f;
    const auto slideFrames = v.slideSemitones != 0.0f ? static_cast<std::int64_t>(v.slideSeconds * rate) : 0;
    const bool filtered = v.cutoff > 0.0f;
    // The fall of the cutoff boost per update, not per sample: it shrinks to exp(-5) over attack
    // plus decay.
    const double boostFall = std::exp(
        -5.0 * kCoefficientEvery / (std::max(1e-3, static_cast<double>(v.envelope.attack + v.envelope.decay)) * rate));
    double boost = v.cutoffBoost;
    LowPassFilter filter;
    if (filtered) filter.Set(static_cast<float>(v.cutoff + boost), v.resonance, rate);
    EnvelopeRunner envelope(v.envelope, hold, rate);
    const double baseStep = hz * perFrame;
    const auto vibratoStart = static_cast<std::int64_t>(0.08 * rate);
    double phase = 0.0, phase2 = 0.25, sub = 0.0, wobble = 0.0;
    for (std::int64_t i = 0; i < frames; ++i) {
        double dt = baseStep;
        if (vibrato && i > vibratoStart) {
            // The straight line stands in for a power per sample: 50 cents give 1.02888 where the
            // exact ratio is 1.02930.
            dt *= 1.0 + kCentRatio * v.vibratoCents * SineAt(wobble);  // close enough for cents
            wobble = Advance(wobble, v.vibratoHz * perFrame);
        }
        // The slide starts slideSemitones away and closes in evenly in semitones: from -12 the
        // note begins at half its pitch and is 6 semitones under it halfway.
        if (i < slideFrames)
            dt *= std::pow(2.0,
                           v.slideSemitones * (1.0 - static_cast<double>(i) / static_cast<double>(slideFrames)) / 12.0);
        float x = WaveAt<W>(phase, dt, v.pulseWidth);
        phase = Advance(phase, dt);
        if (detuned) {
            // Halving the sum keeps two oscillators within the range of one.
            x = 0.5f * (x + WaveAt<W>(phase2, dt * detune, v.pulseWidth));
            phase2 = Advance(phase2, dt * detune);
        }
        if (v.octaveMix > 0.0f) {
            x += v.octaveMix * SineAt(sub);
            // Half the step sounds an octave below, and follows vibrato and slide because it is
            // taken from the current dt.
            sub = Advance(sub, dt * 0.5);
        }
        if (filtered) {
            // Once the boost is down to 1 Hz the corner stays where it was last set, which saves
            // the tangent for the rest of the note.
            if (boost > 1.0 && (i & (kCoefficientEvery - 1)) == 0) {
                filter.Set(static_cast<float>(v.cutoff + boost), v.resonance, rate);
                boost *= boostFall;
            }
            x = filter.Process(x);
        }
        out[static_cast<std::size_t>(i)] = x * v.gain * envelope.Next();
    }
}

void Note(Track& track, double start, double hold, double hz, const Voice& v) {
    const int rate = track.rate();
    // Keeps its memory from note to note, and each thread has its own, so tracks can be made on
    // several threads at once.
    thread_local std::vector<float> scratch;
    // Room for the hold, the release and one frame for rounding: 0.5 s and 0.1 s at 44100 Hz make
    // 26461 samples.
    scratch.assign(static_cast<std::size_t>((hold + v.envelope.release) * rate) + 1, 0.0f);
    // The shape is chosen once per note, which keeps the choice out of the loop over the samples.
    switch (v.wave) {
        case Wave::Sine:
            RenderNote<Wave::Sine>(scratch, hold, hz, v, rate);
            break;
        case Wave::Triangle:
            RenderNote<Wave::Triangle>(scratch, hold, hz, v, rate);
            break;
        case Wave::Saw:
            RenderNote<Wave::Saw>(scratch, hold, hz, v, rate);
            break;
        case Wave::Square:
            RenderNote<Wave::Square>(scratch, hold, hz, v, rate);
            break;
    }
    std::size_t i = 0;
    track.Mix(track.FrameAt(start), static_cast<std::int64_t>(scratch.size()), [&] { return scratch[i++]; });
}

// exp(-t / seconds) one sample further on: decays are stepped by multiplication, not recomputed.
double DecayStep(double seconds, int rate) { return std::exp(-1.0 / (seconds * rate)); }

// A drum with a pitch: a sine falling from `low + sweep` Hz to `low`, fading out over `length`.
void PitchedDrum(Track& track, double at, float gain, double low, double sweepHz, double sweepDecay, double ampDecay,
                 double length) {
    const int rate = track.rate();
    const auto frames = static_cast<std::int64_t>(length * rate);
    const double sweepStep = DecayStep(sweepDecay, rate), ampStep = DecayStep(ampDecay, rate);
    double phase = 0.0, sweep = 1.0, amp = 1.0;
    std::int64_t i = 0;
    track.Mix(track.FrameAt(at), frames, [&]() -> float {
        const double t = static_cast<double>(i++) / rate;
        // The phase is summed from the current pitch. Computing it as pitch times time would bend
        // the falling pitch wrongly. It may grow past 1, as SineAt wraps it.
        phase += (low + sweepHz * sweep) / rate;
        // Rises from zero over 2 ms and is drawn to zero at `length`, so neither end clicks,
        // whatever the exponential has left.
        const double level = std::min(1.0, t / 0.002) * amp * (1.0 - t / length);
        sweep *= sweepStep;
        amp *= ampStep;
        return static_cast<float>(gain * level * SineAt(phase));
    });
}

// The sweep falls to 1/e in 35 ms, so by then the pitch is near 81 Hz (48 + 90 x 0.37).
void Kick(Track& track, double at, float gain) {
    PitchedDrum(track, at, gain, 48.0, 90.0, 0.035, 0.11, 0.4);  // the pitch drops from 138 Hz to 48 Hz
}

void Snare(Track& track, double at, float gain, std::uint32_t seed) {
    const int rate = track.rate();
    const auto frames = static_cast<std::int64_t>(0.3 * rate);
    Noise noise(seed);
    OnePole hp, lp;
    hp.Set(900.0f, rate);
    lp.Set(7000.0f, rate);
    // The 190 Hz body dies away faster than the noise, so the tail is mostly rattle.
    const double bodyStep = DecayStep(0.045, rate), rattleStep = DecayStep(0.075, rate);
    double body = 0.55, rattle = 1.0;
    std::int64_t i = 0;
    track.Mix(track.FrameAt(at), frames, [&]() -> float {
        const double t = static_cast<double>(i++) / rate;
        const double shape = std::min(1.0, t / 0.0015) * (1.0 - t / 0.3);
        const double x = body * SineAt(190.0 * t) + rattle * lp.LowPass(hp.HighPass(noise.Next()));
        body *= bodyStep;
        rattle *= rattleStep;
        return static_cast<float>(gain * shape * x);
    });
}

// Filtered noise with a quick attack and an exponential fall, cut to silence at `length`.
void NoiseHit(Track& track, double at, float gain, std::uint32_t seed, float highPass, float lowPass, double attack,
              double decay, double length, int poles) {
    const int rate = track.rate();
    const auto frames = static_cast<std::int64_t>(length * rate);
    Noise noise(seed);
    OnePole hp1, hp2, lp;
    hp1.Set(highPass, rate);
    hp2.Set(highPass, rate);
    lp.Set(lowPass, rate);
    const double step = DecayStep(decay, rate);
    double fall = 1.0;
    std::int64_t i = 0;
    track.Mix(track.FrameAt(at), frames, [&]() -> float {
        const double t = static_cast<double>(i++) / rate;
        float x = hp1.HighPass(noise.Next());
        // A second pass through an equal filter doubles the slope, keeping more of the low end
        // out. It needs its own state, hence hp2.
        if (poles > 1) x = hp2.HighPass(x);
        x = lp.LowPass(x);
        const double level = std::min(1.0, t / attack) * fall * (1.0 - t / length);
        fall *= step;
        return static_cast<float>(gain * level * x);
    });
}

// Open and closed share the same band and attack; only the decay and the length differ.
void HiHat(Track& track, double at, float gain, bool open, std::uint32_t seed) {
    NoiseHit(track, at, gain, seed, 6500.0f, 16000.0f, 0.001, open ? 0.12 : 0.022, open ? 0.45 : 0.09, 2);
}

// An attack of 12 ms, against the hi-hat's 1 ms, makes a soft swish instead of a tick.
void Shaker(Track& track, double at, float gain, std::uint32_t seed) {
    NoiseHit(track, at, gain, seed, 4000.0f, 11000.0f, 0.012, 0.03, 0.12, 1);
}

void Cymbal(Track& track, double at, float gain, std::uint32_t seed) {
    NoiseHit(track, at, gain, seed, 4500.0f, 15000.0f, 0.002, 0.45, 1.4, 2);
    // The next seed keeps the two layers from sharing their noise. Another cymbal started with
    // seed + 1 would repeat the noise of this splash.
    NoiseHit(track, at, 0.6f * gain, seed + 1, 2500.0f, 6000.0f, 0.001, 0.06, 0.3, 1);  // the stick's splash
}

// The pitch starts 40% high: a 100 Hz tom falls from 140 Hz.
void Tom(Track& track, double at, float gain, double hz) {
    PitchedDrum(track, at, gain, hz, 0.4 * hz, 0.05, 0.12, 0.35);
}

void LowPass(Track& track, float hz) {
    OnePole f;
    f.Set(hz, track.rate());
    RunAround(track, [&f](float x) { return f.LowPass(x); });
}

void HighPass(Track& track, float hz) {
    OnePole f;
    f.Set(hz, track.rate());
    RunAround(track, [&f](float x) { return f.HighPass(x); });
}

// Adds the highs on top of the untouched signal: with a gain of 0.5, what lies far above `hz`
// comes out about 1.5 times as strong.
void Brighten(Track& track, float hz, float gain) {
    OnePole f;
    f.Set(hz, track.rate());
    RunAround(track, [&f, gain](float x) { return x + gain * f.HighPass(x); });
}

void Echo(Track& track, double delaySeconds, float feedback, float mix) {
    std::vector<float>& s = track.samples();
    const auto n = s.size();
    const auto d = static_cast<std::size_t>(std::max(1.0, delaySeconds * track.rate()));
    // A delay as long as the track or longer leaves the track as it is, even around a loop.
    if (n == 0 || d >= n) return;
    // The repeats alone: e[i] = x[i - d] + feedback * e[i - d]. Around a loop, the first rounds settle what
    // the start hears of the end.
    std::vector<float> echo(n, 0.0f);
    // Each round carries the tail once more around the loop, and the error shrinks by the feedback
    // of a whole lap: with 4 delays to the loop and a feedback of 0.5, by 1/16 per round. That
    // needs a feedback below 1.
    const int rounds = track.loop() ? 4 : 1;
    for (int round = 0; round < rounds; ++round) {
        if (track.loop())
            for (std::size_t i = 0; i < d; ++i) echo[i] = s[i + n - d] + feedback * echo[i + n - d];
        for (std::size_t i = d; i < n; ++i) echo[i] = s[i - d] + feedback * echo[i - d];
    }
    // Added only now, because every round reads the dry samples.
    for (std::size_t i = 0; i < n; ++i) s[i] += mix * echo[i];
}

void Limit(Track& track, float ceiling, double releaseSeconds) {
    std::vector<float>& s = track.samples();
    const std::size_t n = s.size();
    if (n == 0 || ceiling <= 0.0f) return;
    // About 1.5 ms: 66 samples at 44100 Hz.
    const auto ahead = static_cast<std::size_t>(std::max(1.0, 0.0015 * track.rate()));
    // Around a loop the samples past the end are those of its start; a one-shot ends in silence.
    const bool loop = track.loop();
    // The gain that brings sample i down to the ceiling, at most 1: a sample of 1.0 under a
    // ceiling of 0.8 needs 0.8. The tiny floor avoids dividing by zero in silence.
    const auto need = [&](std::size_t i) {
        if (i >= n && !loop) return 1.0f;
        return std::min(1.0f, ceiling / std::max(1e-9f, std::fabs(s[i % n])));
    };
    // held[i]: the smallest gain needed from i to i + 2 x ahead (a sliding minimum), so that the gain
    // is down before each peak comes.
    std::vector<float> held(n);
    std::deque<std::pair<std::size_t, float>> window;  // increasing gains, oldest first
    for (std::size_t j = 0; j < n + 2 * ahead; ++j) {
        const float g = need(j);
        while (!window.empty() && window.back().second >= g) window.pop_back();
        // Entries that allow as much gain or more were dropped just before, since this one
        // outlasts them. The front is therefore the smallest gain in the window, found without a
        // search.
        window.emplace_back(j, g);
        // held[i] is known only once sample i + 2 x ahead has been seen, so the loop runs that far
        // past the end.
        if (j < 2 * ahead) continue;
        const std::size_t i = j - 2 * ahead;
        while (window.front().first < i) window.pop_front();
        held[i] = window.front().second;
    }
    // Down at once, back slowly; then the mean of the last `ahead` gains, a dip without a corner that
    // is still down at the peak (every gain in the mean covers it).
    const float recover = static_cast<float>(1.0 - std::exp(-1.0 / (releaseSeconds * track.rate())));
    float g = 1.0f;
    if (loop)  // once around first, for the gain the wrap starts with
        for (std::size_t i = 0; i < n; ++i) g = std::min(held[i], g + recover * (1.0f - g));
    std::vector<float>& gain = held;  // in place: each gain needs only its own held value
    for (std::size_t i = 0; i < n; ++i) gain[i] = g = std::min(held[i], g + recover * (1.0f - g));
    double sum = 0.0;
    // Fills the mean with the `ahead` - 1 gains before sample 0: those of the loop's end, or 1 for
    // a one-shot.
    for (std::size_t k = 1; k < ahead; ++k) sum += loop ? gain[n - k] : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += gain[i];
        const float mean = static_cast<float>(sum / static_cast<double>(ahead));
        // Drops the oldest gain, so that the next sample again finds `ahead` - 1 in the sum.
        sum -= i + 1 >= ahead ? gain[i + 1 - ahead] : (loop ? gain[n + i + 1 - ahead] : 1.0);
        // The clamp matters at the start of a one-shot, where the mean still holds gains of 1 from
        // before it. A first sample of 1.0 under a ceiling of 0.8 gets (65 + 0.8) / 66 = 0.997
        // from the mean, and the clamp does the rest.
        s[i] = std::clamp(s[i] * mean, -ceiling, ceiling);
    }
}

void Saturate(std::vector<float>& samples, float drive) {
    if (drive <= 0.0f) return;
    // Quiet samples pass almost unchanged and loud ones bend towards 1 / drive: with a drive of 2,
    // a sample of 1.0 becomes 0.48.
    for (float& x : samples) x = std::tanh(drive * x) / drive;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float x : samples) peak = std::max(peak, std::fabs(x));
    return peak;
}

void Scale(std::vector<float>& samples, float gain) {
    for (float& x : samples) x *= gain;
}

void NormalisePeak(std::vector<float>& samples, float peak) {
    const float p = Peak(samples);
    // Silence is left alone, as there is no peak to divide by. A peak of 0.5 brought to 0.9 scales
    // everything by 1.8.
    if (p > 0.0f) Scale(samples, peak / p);
}

void FadeEdges(std::vector<float>& samples, int sampleRate, double in, double out) {
    const auto n = samples.size();
    // A fade is cut to the length of the clip. In a clip shorter than both together they overlap,
    // and the samples in the middle are scaled twice.
    const auto fadeIn = std::min(n, static_cast<std::size_t>(in * sampleRate));
    const auto fadeOut = std::min(n, static_cast<std::size_t>(out * sampleRate));
    // The outermost sample becomes exactly 0 at either edge; a fade of no length skips its loop,
    // and with it the division.
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

}  // namespace engine::synth
