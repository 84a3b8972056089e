/*
 * Filters the samples through a shelf and then a high-pass, squares the result and averages the
 * squares, over the whole clip or over the loudest window, before turning the mean into dB. Filter
 * states start at zero on every call, so calls are independent of each other.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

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
