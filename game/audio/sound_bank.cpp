/*
 * Synthesises the effects and the engine loop sample by sample and scales them to set loudness
 * levels. A maker such as Crash takes a sample rate and a frame count, mixes sines, noise and
 * notes, and runs BalanceTo after its other processing, because a later change would move the
 * level. The accessors wrap the makers through Once and hold the clips in static locals, so
 * repeated calls share one clip. One-shot sounds fade their edges, while the engine loop relies on
 * whole cycles to join up.
 */
#include "game/audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/synth.h"

namespace zestrun {
namespace {

using engine::synth::Envelope;
using engine::synth::Noise;
using engine::synth::SineAt;
using engine::synth::Track;
using engine::synth::Voice;
using engine::synth::Wave;

// Keep the product of these two a whole, even number: the harmonics then end on a full cycle, and
// the firings, which alternate strong and weak, still alternate across the seam (109 is weak, 0 is
// strong).
constexpr double kEngineHz = 55.0;      // the idle's firing rate: 110 firings make the two-second loop
constexpr double kEngineSeconds = 2.0;  // a whole number of firings, so the loop closes on itself

// A clip made once per process.
template <class Make>
engine::AudioClipRef Once(const char* name, double seconds, Make make) {
    return engine::MakeClip(name, seconds, [make](int rate, std::size_t frames) { return make(rate, frames); });
}

std::vector<float> Bump(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    // A low thud that drops in pitch, with a short soft knock on top.
    double phase = 0.0;
    Noise noise(7);
    engine::synth::OnePole knock;
    knock.Set(1400.0f, rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        // The pitch changes from frame to frame, so the phase is summed in cycles; current pitch
        // times elapsed time would give the wrong sweep. It starts at 160 Hz, is near 103 Hz after
        // 30 ms and settles towards 70 Hz.
        phase += (70.0 + 90.0 * std::exp(-s / 0.03)) / rate;
        const double body = std::min(1.0, s / 0.004) * std::exp(-s / 0.055) * SineAt(phase);
        const double tap = 0.35 * std::exp(-s / 0.012) * knock.LowPass(noise.Next());
        t.samples()[i] = static_cast<float>(body + tap);
    }
    std::vector<float> out = t.Take();
    engine::synth::FadeEdges(out, rate, 0.001, 0.03);
    BalanceTo(out, rate, kHeardEffect, kEffectGain, engine::LoudnessOf::LoudestMoment);
    return out;
}

std::vector<float> Crash(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    std::vector<float>& out = t.samples();
    Noise noise(1234);
    engine::synth::LowPassFilter crunch;
    double boom = 0.0;
    constexpr std::array<double, 5> kMetal = {523.0, 781.0, 1213.0, 1674.0, 2311.0};
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        // Refreshing the cutoff every 16 frames saves work, and frame 0 is included so the filter
        // is set before its first Process. The cutoff falls from 6000 Hz through about 2400 Hz at
        // 0.18 s towards 300 Hz.
        if (i % 16 == 0) crunch.Set(static_cast<float>(300.0 + 5700.0 * std::exp(-s / 0.18)), 0.3f, rate);
        const double attack = std::min(1.0, s / 0.002);
        const double impact = crunch.Process(noise.Next()) * std::exp(-s / 0.22);
        boom += (40.0 + 25.0 * std::exp(-s / 0.08)) / rate;
        const double low = 0.9 * SineAt(boom) * std::exp(-s / 0.25);
        double metal = 0.0;
        // Higher partials die sooner: the decay time runs from 0.5 s for the first to 0.18 s for
        // the fifth. An eighth entry in kMetal would make it negative (0.5 - 0.56), and that
        // partial would grow.
        for (std::size_t k = 0; k < kMetal.size(); ++k)
            metal += SineAt(kMetal[k] * s + 0.13 * static_cast<double>(k)) *
                     std::exp(-s / (0.5 - 0.08 * static_cast<double>(k)));
        out[i] = static_cast<float>(attack * (impact + low + 0.07 * metal));
    }
    // Debris settling: small knocks, fewer and softer as it goes.
    Noise scatter(99);
    for (int k = 0; k < 16; ++k) {
        // The power crowds the knocks towards the start: a draw of 0.5 gives 0.1 + 0.8 x 0.33 =
        // 0.36 s, and a level of 0.45 x 0.64 = 0.29.
        const double at = 0.1 + 0.8 * std::pow(scatter.Unit(), 1.6);
        const double level = 0.45 * (1.0 - at);
        const double hz = 900.0 + 2400.0 * scatter.Unit();
        const std::int64_t first = t.FrameAt(at);
        for (int j = 0; j < rate / 40; ++j) {
            const double u = static_cast<double>(j) / rate;
            t.Add(first + j,
                  static_cast<float>(level * std::exp(-u / 0.006) * SineAt(hz * u) * (0.6 + 0.4 * noise.Next())));
        }
    }
    for (float& x : out) x = std::tanh(1.6f * x);  // a touch of saturation: a dense crunch, not sharp peaks
    engine::synth::FadeEdges(out, rate, 0.0005, 0.25);
    // The crash plays at half the gain of the other effects, so its clip aims 6 dB higher, about
    // -9 dB against -15, unless the peak ceiling stops it first.
    BalanceTo(out, rate, kHeardEffect, kCrashGain, engine::LoudnessOf::LoudestMoment);
    return t.Take();
}

std::vector<float> Finish(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    Voice brass;
    brass.wave = Wave::Saw;
    brass.gain = 0.16f;
    brass.envelope = Envelope{0.02f, 0.25f, 0.75f, 0.35f};
    brass.cutoff = 1600.0f;
    brass.cutoffBoost = 2600.0f;
    brass.resonance = 0.15f;
    brass.detuneCents = 8.0f;
    brass.vibratoHz = 5.5f;
    brass.vibratoCents = 14.0f;
    using engine::synth::NoteHz;
    // Up the major chord, then the whole chord held.
    const std::array<double, 4> run = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (std::size_t k = 0; k < run.size(); ++k) {
        const double at = 0.11 * static_cast<double>(k);
        engine::synth::Note(t, at, k + 1 < run.size() ? 0.09 : 0.30, NoteHz(run[k]), brass);
    }
    for (const double n : {60.0, 64.0, 67.0, 72.0, 76.0}) engine::synth::Note(t, 0.56, 0.85, NoteHz(n), brass);
    Voice sparkle;
    sparkle.gain = 0.05f;
    sparkle.envelope = Envelope{0.002f, 0.35f, 0.0f, 0.2f};
    for (int k = 0; k < 6; ++k)
        engine::synth::Note(t, 0.56 + 0.06 * k, 0.05,
                            NoteHz(std::array{84, 88, 91, 96, 91, 100}[static_cast<std::size_t>(k)]), sparkle);
    engine::synth::HiHat(t, 0.56, 0.10f, true, 5);
    std::vector<float> out = t.Take();
    engine::synth::FadeEdges(out, rate, 0.001, 0.12);
    BalanceTo(out, rate, kHeardEffect, kEffectGain, engine::LoudnessOf::LoudestMoment);
    return out;
}

std::vector<float> Coin(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    Voice bell;
    bell.gain = 0.3f;
    bell.envelope = Envelope{0.002f, 0.22f, 0.0f, 0.06f};
    // Copied once the bell is set up, so the overtone differs in gain and decay alone.
    Voice overtone = bell;
    overtone.gain = 0.09f;
    overtone.envelope.decay = 0.08f;
    const std::array<std::pair<double, double>, 2> notes = {{{0.0, 987.77}, {0.075, 1318.51}}};  // B5 then E6
    for (const auto& [at, hz] : notes) {
        engine::synth::Note(t, at, at == 0.0 ? 0.07 : 0.2, hz, bell);
        engine::synth::Note(t, at, 0.05, hz * 2.0, overtone);
        engine::synth::Note(t, at, 0.03, hz * 3.0, overtone);
    }
    std::vector<float> out = t.Take();
    engine::synth::FadeEdges(out, rate, 0.0005, 0.04);
    BalanceTo(out, rate, kHeardEffect, kEffectGain, engine::LoudnessOf::LoudestMoment);
    return out;
}

std::vector<float> Click(int rate, std::size_t frames) {
    std::vector<float> out(frames, 0.0f);
    Noise noise(3);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        const double tick =
            0.6 * SineAt(1750.0 * s) * std::exp(-s / 0.006) + 0.5 * SineAt(880.0 * s) * std::exp(-s / 0.012);
        out[i] = static_cast<float>(std::min(1.0, s / 0.0008) * (tick + 0.15 * noise.Next() * std::exp(-s / 0.002)));
    }
    // No fade-in: the 0.8 ms rise above already starts the clip at zero, and a fade would soften
    // the tick.
    engine::synth::FadeEdges(out, rate, 0.0, 0.02);
    BalanceTo(out, rate, kHeardClick, kEffectGain, engine::LoudnessOf::LoudestMoment);
    return out;
}

std::vector<float> Engine(int rate, std::size_t frames) {
    Track t(rate, frames, true);
    std::vector<float>& out = t.samples();
    const int firings = static_cast<int>(std::lround(kEngineSeconds * kEngineHz));
    // Each firing's strength wanders a little (smoothed across neighbours), with the uneven pairs of a
    // four-stroke: the roughness that makes a hum an engine. It is the same loop after loop.
    Noise jitter(42);
    std::vector<double> strength(static_cast<std::size_t>(firings));
    for (double& s : strength) s = jitter.Next();
    std::vector<double> smooth(strength.size());
    for (int c = 0; c < firings; ++c) {
        // Adding firings before the remainder turns -1 into 109, and 110 becomes 0, so the first
        // and last firings are smoothed as neighbours across the seam.
        const auto at = [&](int k) { return strength[static_cast<std::size_t>((k + firings) % firings)]; };
        // The three weights sum to 1. Values of 0.4, -0.2 and 0.8 average to 0.2, giving 1 + 0.032
        // + 0.08 = 1.112 for an even firing or 0.952 for an odd one.
        smooth[static_cast<std::size_t>(c)] =
            1.0 + 0.16 * (0.25 * at(c - 1) + 0.5 * at(c) + 0.25 * at(c + 1)) + (c % 2 ? -0.08 : 0.08);
    }
    // The body: a buzz of the firing rate's harmonics, falling off above the fourth.
    std::array<double, 10> weight{};
    for (std::size_t k = 0; k < weight.size(); ++k) weight[k] = 1.0 / std::pow(k + 1.0, k < 4 ? 0.6 : 1.4);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        double body = 0.0;
        for (std::size_t k = 0; k < weight.size(); ++k) {
            const double n = static_cast<double>(k + 1);
            // The offset, growing with n squared, keeps the harmonics from peaking together. It is
            // constant in time, so the loop still closes.
            body += weight[k] * SineAt(kEngineHz * n * s + 0.07 * n * n);
        }
        out[i] = static_cast<float>(0.22 * body);
    }
    // The firings: a short resonant knock each, of its own strength, with a breath of exhaust noise.
    Noise exhaust(17);
    const auto perFiring = static_cast<std::int64_t>(frames / static_cast<std::size_t>(firings));
    for (int c = 0; c < firings; ++c) {
        const std::int64_t first = t.FrameAt(c / kEngineHz);
        const double k = smooth[static_cast<std::size_t>(c)];
        // Two periods let a knock ring into the next one. The last starts at 1.982 s and runs
        // about 36 ms, so its tail lies past the end of the loop.
        for (std::int64_t j = 0; j < perFiring * 2; ++j) {
            const double u = static_cast<double>(j) / rate;
            const double knock =
                SineAt(330.0 * u) * std::exp(-u / 0.0045) + 0.5 * SineAt(610.0 * u) * std::exp(-u / 0.0025);
            const double breath = 0.18 * exhaust.Next() * std::exp(-u / 0.007);
            t.Add(first + j, static_cast<float>(k * (0.55 * knock + breath)));
        }
    }
    engine::synth::LowPass(t, 2600.0f);
    engine::synth::HighPass(t, 28.0f);
    // Measured over the whole loop, as it is a steady sound. There is no edge fade, since it would
    // be heard as a dip at every repeat.
    BalanceTo(out, rate, kHeardChannel, kChannelGain, engine::LoudnessOf::Whole);
    return t.Take();
}

}  // namespace

void BalanceTo(std::vector<float>& samples, int sampleRate, double heard, double gain, engine::LoudnessOf which) {
    // Playing at a gain below 1 lowers the clip, so the target is raised by as much: -21 at gain
    // 0.5 becomes -14.98 dB. The gain must be above zero.
    const double target = heard - 20.0 * std::log10(gain);
    const double level = engine::Loudness(samples, sampleRate, which);
    const float peak = engine::synth::Peak(samples);
    // Silence has no level to scale, and its peak would divide by zero below.
    if (peak <= 0.0f) return;
    const auto scale = static_cast<float>(std::pow(10.0, (target - level) / 20.0));
    // The ceiling wins over loudness: with a wanted scale of 2 and a peak of 0.6, 0.89 / 0.6 =
    // 1.48 is used and the clip stays quieter than its target.
    engine::synth::Scale(samples, std::min(scale, kPeakCeiling / peak));
}

engine::AudioClipRef BumpSound() {
    // The language runs this initialiser once, even if several threads make the first call
    // together; the other accessors rely on the same rule.
    static const engine::AudioClipRef clip = Once("Bump", 0.25, Bump);
    return clip;
}
engine::AudioClipRef CrashSound() {
    static const engine::AudioClipRef clip = Once("Crash", 1.2, Crash);
    return clip;
}
engine::AudioClipRef FinishSound() {
    static const engine::AudioClipRef clip = Once("Finish", 2.0, Finish);
    return clip;
}
engine::AudioClipRef CoinSound() {
    static const engine::AudioClipRef clip = Once("Coin", 0.35, Coin);
    return clip;
}
engine::AudioClipRef ButtonClickSound() {
    static const engine::AudioClipRef clip = Once("Click", 0.06, Click);
    return clip;
}
engine::AudioClipRef EngineLoop() {
    static const engine::AudioClipRef clip = Once("Engine", kEngineSeconds, Engine);
    return clip;
}

std::vector<engine::AudioClipRef> StartUpClips() {
    return {EngineLoop(), ButtonClickSound(), CoinSound(), BumpSound(), CrashSound(), FinishSound()};
}

std::vector<engine::AudioClipRef> WorldMusicTable() {
    std::vector<engine::AudioClipRef> table = {BumpSound(), CrashSound(), FinishSound(), CoinSound()};
    const std::vector<engine::AudioClipRef>& music = MusicLoops();
    // The order is a contract with SoundManager, which reaches clips by index. Seven tracks from 4
    // on put the engine loop at 11; an eighth track would push it to 12.
    table.insert(table.end(), music.begin(), music.end());
    table.push_back(EngineLoop());
    return table;
}

}  // namespace zestrun
