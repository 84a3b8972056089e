// The meter the mix is set with: integrated loudness against the reference
// tones of ITU-R BS.1770 and its gating, and the true peak between samples.
#include "engine/audio/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zestrun::audio_test {
namespace {

constexpr double kPi = 3.141592653589793;

std::vector<float> Sine(double hz, double amplitude, double seconds, int channels, double phase = 0.0) {
    const int rate = 48000;
    std::vector<float> s;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * i / rate + phase)));
    return s;
}

TEST(LoudnessTest, ReferenceTonesReadTheirLoudness) {
    struct Row {
        double amplitude;
        int channels;
        double lufs;
    };
    // A 997 Hz sine at -20 dBFS in both channels reads -20 LUFS; in one channel 3 dB less.
    for (const Row& row : {Row{0.1, 2, -20.0}, Row{0.1, 1, -23.0}, Row{1.0, 1, -3.0}}) {
        SCOPED_TRACE(std::to_string(row.amplitude) + " x " + std::to_string(row.channels));
        const std::vector<float> tone = Sine(997.0, row.amplitude, 5.0, row.channels);
        EXPECT_NEAR(engine::IntegratedLoudness(tone, 48000, row.channels), row.lufs, 0.1);
        EXPECT_NEAR(engine::MaxMomentaryLoudness(tone, 48000, row.channels), row.lufs, 0.1);
    }
}

TEST(LoudnessTest, TheGatesLeaveOutSilenceAndTheQuietParts) {
    std::vector<float> tone = Sine(997.0, 0.1, 5.0, 1);
    std::vector<float> withPauses = tone;
    withPauses.insert(withPauses.end(), 48000 * 10, 0.0f);          // ten seconds of silence: under the -70 gate
    const std::vector<float> whisper = Sine(997.0, 0.001, 5.0, 1);  // -63 LUFS: under the relative gate
    withPauses.insert(withPauses.end(), whisper.begin(), whisper.end());
    EXPECT_NEAR(engine::IntegratedLoudness(withPauses, 48000), engine::IntegratedLoudness(tone, 48000), 0.2);
    EXPECT_LT(engine::IntegratedLoudness(std::vector<float>(48000, 0.0f), 48000), -100.0) << "silence";
    EXPECT_LT(engine::IntegratedLoudness({}, 48000), -100.0) << "nothing";
}

TEST(LoudnessTest, TheTruePeakFindsWhatLiesBetweenTheSamples) {
    // A quarter of the rate, 45 degrees off: every sample at 0.707 of the wave's true height of 1.
    const std::vector<float> between = Sine(12000.0, 1.0, 0.1, 1, kPi / 4.0);
    float samplePeak = 0.0f;
    for (const float x : between) samplePeak = std::max(samplePeak, std::fabs(x));
    EXPECT_NEAR(samplePeak, 0.7071f, 1e-3f);
    EXPECT_NEAR(engine::TruePeak(between), 1.0f, 0.03f);
    const std::vector<float> stereo = Sine(1000.0, 0.5, 0.1, 2);
    EXPECT_NEAR(engine::TruePeak(stereo, 2), 0.5f, 0.01f);
}

}  // namespace
}  // namespace zestrun::audio_test
