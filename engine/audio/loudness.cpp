#include "engine/audio/loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSilence = -120.0;
constexpr double kMomentSeconds = 0.1;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Process(double x) {
        // z1 and z2 carry the past inputs and outputs; z1 has to be updated first, as it needs the
        // old z2.
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting, for any sample rate (the 48 kHz design moved by the bilinear transform).
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The log of zero is minus infinity, hence the fixed floor. It is no lower bound: a tiny nonzero
// mean square can read below -120.
double ToDb(double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilence; }

constexpr double kBlockSeconds = 0.4;  // a meter's momentary window
constexpr int kStepsPerBlock = 4;      // blocks start every 100 ms, overlapping by three quarters

// The mean square of each 400 ms block, one every 100 ms, K-weighted and summed over the channels. The
// squares are summed per 100 ms step as they come, so a long track needs no buffer of its own size.
std::vector<double> BlockPowers(const std::vector<float>& samples, int rate, int channels) {
    channels = std::max(1, channels);
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / ch;
    const auto step = static_cast<std::size_t>(kBlockSeconds / kStepsPerBlock * rate);
    std::vector<Biquad> shelves(ch, Shelf(rate)), highPasses(ch, HighPass(rate));
    std::vector<double> steps;  // the sum of squares of each whole 100 ms step
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < ch; ++c) {
            const double y = highPasses[c].Process(shelves[c].Process(samples[i * ch + c]));
            sum += y * y;
        }
        if ((i + 1) % step == 0) steps.push_back(std::exchange(sum, 0.0));
    }
    const double block = static_cast<double>(step * kStepsPerBlock);
    std::vector<double> powers;
    for (std::size_t k = 0; k + kStepsPerBlock <= steps.size(); ++k) {
        double s = 0.0;
        for (std::size_t j = 0; j < kStepsPerBlock; ++j) s += steps[k + j];
        powers.push_back(s / block);
    }
    if (powers.empty() && frames > 0) {  // shorter than a block: the silence after it counts
        double s = sum;
        for (const double x : steps) s += x;
        powers.push_back(s / block);
    }
    return powers;
}

double GatedMean(const std::vector<double>& powers, double gateDb) {
    double sum = 0.0;
    std::size_t n = 0;
    for (const double p : powers)
        if (ToDb(p) > gateDb) sum += p, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
}

// A windowed sinc for reconstructing the signal between two samples, `taps` on each side.
constexpr int kOversample = 4;
constexpr int kTaps = 16;

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

}  // namespace

double IntegratedLoudness(const std::vector<float>& samples, int sampleRate, int channels) {
    if (samples.empty() || sampleRate <= 0) return kSilence;
    const std::vector<double> powers = BlockPowers(samples, sampleRate, channels);
    const double ungated = GatedMean(powers, -70.0);
    if (ungated <= 0.0) return kSilence;
    return ToDb(GatedMean(powers, ToDb(ungated) - 10.0));
}

double MaxMomentaryLoudness(const std::vector<float>& samples, int sampleRate, int channels) {
    if (samples.empty() || sampleRate <= 0) return kSilence;
    const std::vector<double> powers = BlockPowers(samples, sampleRate, channels);
    return ToDb(*std::max_element(powers.begin(), powers.end()));
}

float TruePeak(const std::vector<float>& samples, int channels) {
    channels = std::max(1, channels);
    // The reconstruction filter's taps for each of the in-between phases.
    std::array<std::array<double, 2 * kTaps>, kOversample> phases{};
    for (int p = 1; p < kOversample; ++p)
        for (int k = 0; k < 2 * kTaps; ++k) {
            const double x = (k - kTaps + 1) - static_cast<double>(p) / kOversample;
            const double window = 0.5 + 0.5 * std::cos(kPi * x / kTaps);
            phases[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = Sinc(x) * window;
        }
    const auto frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
    float peak = 0.0f;
    for (const float x : samples) peak = std::max(peak, std::fabs(x));
    // Between two samples both under half the loudest the wave does not rise over it (that takes a run of
    // near full-scale samples of alternating sign, which no sound here has): only the rest is reconstructed.
    const double worthLooking = 0.5 * peak;
    for (int c = 0; c < channels; ++c) {
        const auto at = [&](std::int64_t i) {
            return i < 0 || i >= frames ? 0.0
                                        : static_cast<double>(samples[static_cast<std::size_t>(i * channels + c)]);
        };
        for (std::int64_t i = 0; i < frames; ++i) {
            if (std::fabs(at(i)) < worthLooking && std::fabs(at(i + 1)) < worthLooking) continue;
            for (int p = 1; p < kOversample; ++p) {
                double y = 0.0;
                for (int k = 0; k < 2 * kTaps; ++k)
                    y += at(i + k - kTaps + 1) * phases[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)];
                peak = std::max(peak, static_cast<float>(std::fabs(y)));
            }
        }
    }
    return peak;
}

double Loudness(const std::vector<float>& samples, int sampleRate, LoudnessOf which) {
    if (samples.empty() || sampleRate <= 0) return kSilence;
    Biquad shelf = Shelf(sampleRate), highPass = HighPass(sampleRate);
    std::vector<double> squares(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass.Process(shelf.Process(samples[i]));
        squares[i] = y * y;
    }
    if (which == LoudnessOf::Whole) {
        double sum = 0.0;
        for (const double s : squares) sum += s;
        return ToDb(sum / static_cast<double>(squares.size()));
    }
    // A window shorter than the moment counts the silence after the clip.
    const auto window = static_cast<std::size_t>(kMomentSeconds * sampleRate);
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        sum += squares[i];
        // Drops the square that leaves the window: at 44100 Hz the window is 4410 samples, so i =
        // 4410 removes squares[0] and the sum still covers 4410.
        if (i >= window) sum -= squares[i - window];
        loudest = std::max(loudest, sum);
    }
    return ToDb(loudest / static_cast<double>(window));
}

}  // namespace engine
