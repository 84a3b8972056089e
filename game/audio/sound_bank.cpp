#include "game/audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/audio/synth.h"
#include "game/audio/stings.h"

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

// A struck, decaying partial, tapered to silence at `length`: the building block of the bells, knocks and metal below.
void Partial(Track& t, double at, double hz, float gain, double decay, double length) {
    const int rate = t.rate();
    const auto frames = static_cast<std::int64_t>(length * rate);
    const double fall = std::exp(-1.0 / (decay * rate));
    double level = gain, phase = 0.0;
    std::int64_t i = 0;
    t.Mix(t.FrameAt(at), frames, [&]() -> float {
        const double u = static_cast<double>(i++);
        const double shape = std::min(1.0, u / (0.0008 * rate)) * (1.0 - u / static_cast<double>(frames));
        phase += hz / rate;
        level *= fall;
        return static_cast<float>(shape * level * SineAt(phase));
    });
}

// A burst of noise through a band (a one-pole high-pass, then a resonant low-pass), decaying
// and tapered to silence at `length`.
void Burst(Track& t, double at, float gain, float low, float high, double decay, double length, std::uint32_t seed) {
    const int rate = t.rate();
    Noise noise(seed);
    engine::synth::OnePole hp;
    hp.Set(low, rate);
    engine::synth::LowPassFilter lp;
    lp.Set(high, 0.3f, rate);
    const auto frames = static_cast<std::int64_t>(length * rate);
    const double fall = std::exp(-1.0 / (decay * rate));
    double level = gain;
    std::int64_t i = 0;
    t.Mix(t.FrameAt(at), frames, [&]() -> float {
        const double u = static_cast<double>(i++);
        const double shape = std::min(1.0, u / (0.0005 * rate)) * (1.0 - u / static_cast<double>(frames));
        level *= fall;
        return static_cast<float>(shape * level * lp.Process(hp.HighPass(noise.Next())));
    });
}

std::vector<float> Bump(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    // A rubbery thud that drops in pitch, a knock on top and a short squeak of rubber.
    double phase = 0.0, squeak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        phase += (75.0 + 110.0 * std::exp(-s / 0.025)) / rate;
        squeak += (900.0 + 500.0 * std::exp(-s / 0.04)) / rate;
        const double body = std::min(1.0, s / 0.003) * std::exp(-s / 0.06) * SineAt(phase);
        const double rubber = 0.12 * std::min(1.0, s / 0.01) * std::exp(-s / 0.035) * SineAt(squeak);
        t.samples()[i] = static_cast<float>(body + rubber);
    }
    Burst(t, 0.0, 0.5f, 600.0f, 3500.0f, 0.012, 0.06, 7);
    return FadedAndBalanced(t, rate, 0.001, 0.03, kHeardBump, kEffectGain);
}

std::vector<float> Crash(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    std::vector<float>& out = t.samples();
    // The thump: a deep body blow falling from 95 Hz to 38 Hz.
    double boom = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        boom += (38.0 + 57.0 * std::exp(-s / 0.07)) / rate;
        out[i] += static_cast<float>(0.7 * std::min(1.0, s / 0.002) * std::exp(-s / 0.3) * SineAt(boom));
    }
    // The impact: a bright broadband smash, its top closing quickly.
    Burst(t, 0.0, 1.3f, 200.0f, 9000.0f, 0.14, 0.6, 1234);
    Burst(t, 0.0, 0.8f, 1500.0f, 12000.0f, 0.25, 0.9, 1235);
    // Crumpled metal: inharmonic partials ringing out, rattled by noise.
    constexpr std::array<double, 7> kMetal = {311.0, 523.0, 781.0, 1213.0, 1674.0, 2311.0, 3467.0};
    for (std::size_t k = 0; k < kMetal.size(); ++k)
        Partial(t, 0.004 * static_cast<double>(k), kMetal[k], 0.16f, 0.35 - 0.03 * static_cast<double>(k), 1.1);
    // Glass: tiny high pings scattered over the first half second.
    Noise scatter(99);
    for (int k = 0; k < 18; ++k) {
        const double at = 0.03 + 0.5 * std::pow(scatter.Unit(), 1.5);
        Partial(t, at, 3000.0 + 6000.0 * scatter.Unit(), 0.12f * static_cast<float>(1.0 - at), 0.02, 0.1);
    }
    // Debris: knocks of bits landing, fewer and softer as it settles.
    for (int k = 0; k < 14; ++k) {
        const double at = 0.15 + 0.85 * std::pow(scatter.Unit(), 1.3);
        const auto level = static_cast<float>(0.5 * (1.15 - at));
        Burst(t, at, level, 250.0f, 2200.0f, 0.012, 0.05, 300u + static_cast<std::uint32_t>(k));
        Partial(t, at, 140.0 + 180.0 * scatter.Unit(), level * 0.6f, 0.03, 0.1);
    }
    engine::synth::Saturate(out, 4.0f);   // a dense crunch, not sharp peaks
    engine::synth::LowPass(t, 11000.0f);  // and no fizz over the top to peak between the samples
    engine::synth::FadeEdges(out, rate, 0.0005, 0.25);
    BalanceTo(out, rate, kHeardCrash, kCrashGain, engine::LoudnessOf::LoudestMoment);
    return t.Take();
}

std::vector<float> Finish(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    Voice brass;
    brass.wave = Wave::Saw;
    brass.gain = 0.16f;
    brass.envelope = Envelope{0.015f, 0.25f, 0.75f, 0.35f};
    brass.cutoff = 2200.0f;
    brass.cutoffBoost = 4500.0f;
    brass.resonance = 0.2f;
    brass.detuneCents = 8.0f;
    brass.vibratoHz = 5.5f;
    brass.vibratoCents = 14.0f;
    Voice high = brass;  // the trumpets an octave over the horns
    high.gain = 0.07f;
    using engine::synth::NoteHz;
    // Three quick pickups, then the top note, then the whole C major chord held.
    const std::array<double, 4> run = {67, 67, 67, 72};  // G4 G4 G4 C5
    for (std::size_t k = 0; k < run.size(); ++k) {
        const double at = 0.1 * static_cast<double>(k);
        engine::synth::Note(t, at, k + 1 < run.size() ? 0.06 : 0.16, NoteHz(run[k]), brass);
        engine::synth::Note(t, at, k + 1 < run.size() ? 0.06 : 0.16, NoteHz(run[k] + 12), high);
    }
    for (const double n : {48.0, 60.0, 64.0, 67.0, 72.0, 76.0}) engine::synth::Note(t, 0.5, 0.95, NoteHz(n), brass);
    for (const double n : {79.0, 84.0}) engine::synth::Note(t, 0.5, 0.95, NoteHz(n), high);
    engine::synth::Tom(t, 0.0, 0.5f, 98.0);  // timpani under the pickups and the chord
    engine::synth::Tom(t, 0.5, 0.8f, 65.0);
    engine::synth::Cymbal(t, 0.5, 0.25f, 5);
    Voice sparkle;
    sparkle.gain = 0.05f;
    sparkle.envelope = Envelope{0.002f, 0.35f, 0.0f, 0.2f};
    for (int k = 0; k < 8; ++k)
        engine::synth::Note(t, 0.55 + 0.07 * k, 0.05,
                            NoteHz(std::array{84, 88, 91, 96, 100, 103, 108, 103}[static_cast<std::size_t>(k)]),
                            sparkle);
    std::vector<float> out = t.Take();
    engine::synth::Saturate(out, 1.2f);
    engine::synth::FadeEdges(out, rate, 0.001, 0.15);
    BalanceTo(out, rate, kHeardFinish, kEffectGain, engine::LoudnessOf::LoudestMoment);
    return out;
}

std::vector<float> Coin(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    // Two bright bell strikes a fourth apart (E6, then A6), each with the partials of a small bell and
    // a glint on top; the sound manager plays it higher along a streak of pickups.
    const std::array<std::pair<double, double>, 2> notes = {{{0.0, 1318.51}, {0.07, 1760.0}}};
    for (const auto& [at, hz] : notes) {
        const float g = at == 0.0 ? 0.7f : 1.0f;
        Partial(t, at, hz, 0.3f * g, 0.12, 0.3);
        Partial(t, at, hz * 2.0, 0.12f * g, 0.06, 0.2);
        Partial(t, at, hz * 2.76, 0.07f * g, 0.035, 0.12);
        Partial(t, at, hz * 4.07, 0.04f * g, 0.02, 0.08);
    }
    Burst(t, 0.0, 0.12f, 5000.0f, 14000.0f, 0.004, 0.02, 11);  // the glint
    return FadedAndBalanced(t, rate, 0.0005, 0.06, kHeardCoin, kEffectGain);
}

std::vector<float> Click(int rate, std::size_t frames) {
    Track t(rate, frames, false);
    // A soft tick: a rounded knock and a small high tap; the sound manager varies its pitch a little.
    Partial(t, 0.0, 620.0, 0.5f, 0.009, 0.05);
    Partial(t, 0.0, 1480.0, 0.25f, 0.004, 0.03);
    Burst(t, 0.0, 0.2f, 2500.0f, 7000.0f, 0.0015, 0.01, 3);
    return FadedAndBalanced(t, rate, 0.0003, 0.02, kHeardClick, kEffectGain);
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
        const auto at = [&](int k) { return strength[static_cast<std::size_t>((k + firings) % firings)]; };
        smooth[static_cast<std::size_t>(c)] =
            1.0 + 0.16 * (0.25 * at(c - 1) + 0.5 * at(c) + 0.25 * at(c + 1)) + (c % 2 ? -0.08 : 0.08);
    }
    // The body: a warm buzz of the firing rate's harmonics, strongest at the second and third.
    std::array<double, 12> weight{};
    for (std::size_t k = 0; k < weight.size(); ++k) {
        const double n = static_cast<double>(k + 1);
        weight[k] = (k == 0 ? 0.8 : 1.0) / std::pow(n, k < 3 ? 0.3 : 1.3);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        double body = 0.0;
        for (std::size_t k = 0; k < weight.size(); ++k) {
            const double n = static_cast<double>(k + 1);
            body += weight[k] * SineAt(kEngineHz * n * s + 0.07 * n * n);
        }
        out[i] = static_cast<float>(0.2 * body);
    }
    // The firings: a knock through the exhaust's two resonances, and the rasp of the gas, a burst of
    // bright noise at every firing that gives the sound its edge.
    Noise exhaust(17);
    engine::synth::OnePole raspLow, raspHigh;
    raspLow.Set(900.0f, rate);
    raspHigh.Set(4200.0f, rate);
    const auto perFiring = static_cast<std::int64_t>(frames / static_cast<std::size_t>(firings));
    for (int c = 0; c < firings; ++c) {
        const std::int64_t first = t.FrameAt(c / kEngineHz);
        const double k = smooth[static_cast<std::size_t>(c)];
        for (std::int64_t j = 0; j < perFiring * 2; ++j) {
            const double u = static_cast<double>(j) / rate;
            const double knock =
                SineAt(165.0 * u) * std::exp(-u / 0.006) + 0.6 * SineAt(440.0 * u) * std::exp(-u / 0.003);
            const float noise = raspHigh.LowPass(raspLow.HighPass(exhaust.Next()));
            const double rasp = 0.5 * noise * std::exp(-u / 0.0035);
            t.Add(first + j, static_cast<float>(k * (0.6 * knock + rasp)));
        }
    }
    engine::synth::HighPass(t, 28.0f);
    engine::synth::Saturate(out, 1.6f);         // warmth: the firings round off into each other
    engine::synth::Brighten(t, 2000.0f, 0.8f);  // and the rasp's edge on top, heard on a phone's speaker
    BalanceTo(out, rate, kHeardEngine, kChannelGain, engine::LoudnessOf::Whole);
    return t.Take();
}

}  // namespace

void BalanceTo(std::vector<float>& samples, int sampleRate, double heard, double gain, engine::LoudnessOf which) {
    const double target = heard - 20.0 * std::log10(gain);
    const double level = engine::Loudness(samples, sampleRate, which);
    if (level <= -100.0) return;
    engine::synth::Scale(samples, static_cast<float>(std::pow(10.0, (target - level) / 20.0)));
    // Peaks over the ceiling are held down by a limiter rather than the whole clip turned down: an
    // effect stays as loud as its use asks. What the limiter leaves between the samples is scaled away.
    engine::synth::Track track(sampleRate, 0, which == engine::LoudnessOf::Whole);
    track.samples() = std::move(samples);
    engine::synth::Limit(track, kPeakCeiling * 0.9f);
    samples = track.Take();
    const float truePeak = engine::TruePeak(samples);
    if (truePeak > kPeakCeiling) engine::synth::Scale(samples, kPeakCeiling / truePeak);
}

std::vector<float> FadedAndBalanced(engine::synth::Track& track, int sampleRate, double fadeIn, double fadeOut,
                                    double heard, double gain) {
    std::vector<float> out = track.Take();
    engine::synth::FadeEdges(out, sampleRate, fadeIn, fadeOut);
    BalanceTo(out, sampleRate, heard, gain, engine::LoudnessOf::LoudestMoment);
    return out;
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
    return {EngineLoop(),
            ButtonClickSound(),
            CoinSound(),
            BumpSound(),
            CrashSound(),
            FinishSound(),
            StingClip(Sting::GameOver),
            StingClip(Sting::LevelComplete)};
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
