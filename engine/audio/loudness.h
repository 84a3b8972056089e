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

}  // namespace engine
