// mix_meter FILE.wav [FROM TO]: how a recording or a clip measures, on one
// line: integrated loudness (LUFS, gated), the loudest momentary loudness
// (LUFS, 400 ms), true peak (dBTP, four times oversampled), RMS (dBFS), the
// spectral centroid (Hz) and the share of the energy above 2 kHz (%). With
// FROM and TO (seconds) only that span is measured.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/audio/wav_file.h"
#include "engine/audio/loudness.h"

namespace {

// Must be a power of two, since Fft halves its way down to pairs.
constexpr std::size_t kFftSize = 4096;

// In-place forward radix-2 transform, without scaling. The size of a must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order; j is i with its bits mirrored, counted up from the
    // top bit. For n = 8, i = 3 (011) gives j = 6 (110).
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; without the test the second visit
        // would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, so the
    // passes must run from short to long.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * 3.141592653589793 / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The power spectrum of the channels' sum, averaged over Hann-windowed frames.
std::vector<double> Spectrum(const zestrun::bench::Wav& wav) {
    const auto ch = static_cast<std::size_t>(wav.channels);
    const std::size_t frames = wav.samples.size() / ch;
    // Half the bins are enough: the input is real, so the upper half mirrors the lower. main takes
    // only ratios of these sums, in which the number of frames and the transform's scale cancel
    // out.
    std::vector<double> power(kFftSize / 2, 0.0);
    std::vector<std::complex<double>> a(kFftSize);
    // A clip shorter than one frame is measured in one frame, padded with silence.
    for (std::size_t at = 0; at == 0 || at + kFftSize <= frames; at += kFftSize / 2) {
        // Frames overlap by half. With 10000 sample frames they start at 0, 2048 and 4096; one at
        // 6144 would end at 10240, past the end, so the loop stops.
        for (std::size_t i = 0; i < kFftSize; ++i) {
            double x = 0.0;
            // Past the end of the clip the inner loop does not run and x stays 0, which is the
            // padding.
            for (std::size_t c = 0; c < ch && at + i < frames; ++c) x += wav.samples[(at + i) * ch + c];
            const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * static_cast<double>(i) / kFftSize);
            a[i] = x * hann;
        }
        Fft(a);
        for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(a[k]);
    }
    return power;
}

// Amplitude to decibels: 0.5 gives about -6.0. Zero has no logarithm and reads as -120.
double Db(double x) { return x > 0.0 ? 20.0 * std::log10(x) : -120.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: mix_meter FILE.wav [FROM TO]\n");
        return 2;
    }
    zestrun::bench::Wav wav;
    std::string error;
    if (!zestrun::bench::ReadWav(argv[1], wav, error)) {
        std::fprintf(stderr, "mix_meter: %s\n", error.c_str());
        return 1;
    }
    if (argc == 4) {
        const auto ch = static_cast<std::size_t>(wav.channels);
        const std::size_t frames = wav.samples.size() / ch;
        const auto at = [&](const char* s) {
            // Seconds to a sample frame, held between 0 and the clip's length.
            return std::min(frames, static_cast<std::size_t>(std::max(0.0, std::atof(s)) * wav.sampleRate));
        };
        // TO is never before FROM: a reversed span such as 2 to 1 becomes empty instead of giving
        // iterators in the wrong order.
        const std::size_t from = at(argv[2]), to = std::max(from, at(argv[3]));
        // Samples are interleaved, so frame positions are multiplied by the channel count to cut
        // on whole frames.
        wav.samples = std::vector<float>(wav.samples.begin() + static_cast<std::ptrdiff_t>(from * ch),
                                         wav.samples.begin() + static_cast<std::ptrdiff_t>(to * ch));
    }
    double squares = 0.0;
    for (const float x : wav.samples) squares += static_cast<double>(x) * x;
    const double rms = wav.samples.empty() ? 0.0 : std::sqrt(squares / static_cast<double>(wav.samples.size()));
    const std::vector<double> power = Spectrum(wav);
    double total = 0.0, weighted = 0.0, high = 0.0;
    // Bin 0, the constant offset, is left out of the total as well as of the centroid.
    for (std::size_t k = 1; k < power.size(); ++k) {
        // At 48000 Hz the bins lie about 11.7 Hz apart, so the share above 2 kHz begins at bin 171
        // (about 2004 Hz).
        const double hz = static_cast<double>(k) * wav.sampleRate / kFftSize;
        total += power[k];
        weighted += hz * power[k];
        if (hz >= 2000.0) high += power[k];
    }
    // The channels are added, not averaged. The division drops an incomplete last frame, and the
    // loop below stops at the same bound, so its index stays inside mono.
    std::vector<float> mono(wav.samples.size() / static_cast<std::size_t>(wav.channels), 0.0f);
    for (std::size_t i = 0; i < mono.size() * static_cast<std::size_t>(wav.channels); ++i)
        mono[i / static_cast<std::size_t>(wav.channels)] += wav.samples[i];
    // A silent or empty span has no spectral energy; the tests on total print 0 for the centroid
    // and the share instead of dividing by zero.
    std::printf(
        "integrated %.1f LUFS  momentary-max %.1f LUFS  loudest-100ms %.1f  true-peak %.1f dBTP  rms %.1f dBFS"
        "  centroid %.0f Hz  above-2k %.1f %%\n",
        engine::IntegratedLoudness(wav.samples, wav.sampleRate, wav.channels),
        engine::MaxMomentaryLoudness(wav.samples, wav.sampleRate, wav.channels),
        engine::Loudness(mono, wav.sampleRate, engine::LoudnessOf::LoudestMoment),
        Db(engine::TruePeak(wav.samples, wav.channels)), Db(rms), total > 0 ? weighted / total : 0.0,
        total > 0 ? 100.0 * high / total : 0.0);
    return 0;
}
