// Loudness: how loud a clip sounds, for balancing clips against each other.
//
// The level is the K-weighted mean square of ITU-R BS.1770 (the weighting of
// broadcast loudness meters: a high-pass below about 40 Hz and a shelf that
// lifts the presence band), in dB relative to full scale: a full-scale 1 kHz
// sine reads about -3.
#pragma once

#include <vector>

namespace engine {

enum class LoudnessOf {
    Whole,          // the whole clip (a loop, heard over and over)
    LoudestMoment,  // the loudest 100 ms (a short effect)
};

double Loudness(const std::vector<float>& samples, int sampleRate, LoudnessOf which);

// Integrated loudness in LUFS, gated as a broadcast meter gates it (400 ms blocks overlapping by three
// quarters, an absolute gate at -70 and a relative gate 10 LU under the mean), so pauses do not pull a
// track down. `channels` interleaved channels are summed with equal weight (left and right).
double IntegratedLoudness(const std::vector<float>& samples, int sampleRate, int channels = 1);

// The loudest momentary loudness (400 ms window), in LUFS: how loud an event sounds at its peak.
double MaxMomentaryLoudness(const std::vector<float>& samples, int sampleRate, int channels = 1);

// The true peak (linear): the largest magnitude of the signal four times oversampled, which catches
// the peaks between samples that a converter reconstructs.
float TruePeak(const std::vector<float>& samples, int channels = 1);

}  // namespace engine
