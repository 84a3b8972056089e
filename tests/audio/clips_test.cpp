// The game's clips as made in code: the table by place, lengths that match
// the samples, no clipping, one-shots that start and end in silence, loops
// without a seam, seven tracks that differ, the mix as heard, the tracks'
// length and loudness, true peaks, and the two stings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/loudness.h"
#include "game/audio/sound_bank.h"
#include "game/audio/sound_manager.h"
#include "game/audio/stings.h"

namespace zestrun::audio_test {
namespace {

// The first use of a clip may be what makes its samples. The result refers to data the clip holds,
// so callers keep the clip while they read it.
const std::vector<float>& Samples(const engine::AudioClipRef& clip) { return clip->samples->pcm().samples; }

// The one-shot effects come first in the table. From kFirstTrack on there are only the tracks and,
// last, the engine loop.
bool IsLoop(std::size_t place) { return place >= SoundManager::kFirstTrack; }

// The largest sample-to-sample step among the `n` steps on each side of the loop point.
float StepsAroundTheSeam(const std::vector<float>& s, std::size_t n) {
    // Needs more than `n` samples, or the index counted from the end would wrap below zero. The
    // step across the loop point itself is left out, so that it can be judged against these.
    float step = 0.0f;
    for (std::size_t i = 1; i <= n; ++i) {
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
        step = std::max(step, std::fabs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    return step;
}

// Heard level at SoundVolume 1: the clip's loudness and the gain it is played at.
double Heard(const engine::AudioClipRef& clip, std::size_t place) {
    const engine::Pcm& pcm = clip->samples->pcm();
    const bool loop = IsLoop(place);
    // Place 1 is the crash, the one effect with a gain of its own.
    const double gain = place == 1 ? kCrashGain : loop ? kChannelGain : kEffectGain;
    // Loops are metered over their whole length and one-shots by their loudest moment, as a short
    // sound has no long run to average. The gain is added in decibels: a gain of 0.5 lowers the
    // result by about 6.
    return engine::Loudness(pcm.samples, pcm.sampleRate,
                            loop ? engine::LoudnessOf::Whole : engine::LoudnessOf::LoudestMoment) +
           20.0 * std::log10(gain);
}

TEST(ClipsTest, TheTableHoldsTheEffectsSevenTracksAndTheEngineLoopByPlace) {
    const std::vector<engine::AudioClipRef> table = WorldMusicTable();
    // Four effects, seven tracks and the engine loop make twelve.
    ASSERT_EQ(table.size(), 12u);
    const std::vector<std::string> effects = {"Bump", "Crash", "Finish", "Coin"};
    for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(table[i]->name, effects[i]);
    EXPECT_EQ(table[SoundManager::kEngineClip]->name, "Engine");
    std::set<std::string> names;
    for (const auto& clip : table) names.insert(clip->name);
    EXPECT_EQ(names.size(), 12u) << "twelve different clips";
    EXPECT_EQ(WorldMusicTable()[5], table[5]) << "made once and shared";
}

TEST(ClipsTest, EveryClipsLengthIsItsSamplesAndNoneClips) {
    std::vector<engine::AudioClipRef> all = WorldMusicTable();
    all.push_back(ButtonClickSound());
    for (const auto& clip : all) {
        SCOPED_TRACE(clip->name);
        const engine::Pcm& pcm = clip->samples->pcm();
        EXPECT_FLOAT_EQ(clip->length, static_cast<float>(static_cast<double>(pcm.samples.size()) / pcm.sampleRate))
            << "the length a float holds of the samples' duration";
        // The comparison is by size without sign, but the element returned keeps its sign: of 0.3
        // and -0.6 it gives -0.6. The checks below therefore take fabs again.
        const float peak = *std::max_element(pcm.samples.begin(), pcm.samples.end(),
                                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_LE(std::fabs(peak), kPeakCeiling + 1e-4f) << "headroom, so two sounds at once do not clip";
        EXPECT_GT(std::fabs(peak), 0.2f) << "not near silence";
    }
}

TEST(ClipsTest, OneShotsStartAndEndInSilence) {
    for (const auto& clip : {BumpSound(), CrashSound(), FinishSound(), CoinSound(), ButtonClickSound()}) {
        SCOPED_TRACE(clip->name);
        const std::vector<float>& s = Samples(clip);
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << "no click when the source is removed";
        float tail = 0.0f;
        // At 44100 samples a second, 44 samples are one millisecond. The last sample alone could
        // happen to be a zero crossing of a sound that is still loud.
        for (std::size_t i = s.size() - 44; i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(tail, 0.02f) << "the last millisecond has faded";
    }
}

TEST(ClipsTest, LoopsCloseOnThemselvesWithoutASeam) {
    const std::vector<engine::AudioClipRef> table = WorldMusicTable();
    for (std::size_t place = SoundManager::kFirstTrack; place < table.size(); ++place) {
        SCOPED_TRACE(table[place]->name);
        const std::vector<float>& s = Samples(table[place]);
        // When the loop wraps, the last sample is followed by the first, so this is the step heard
        // there.
        const float seam = std::fabs(s.front() - s.back());
        // The limit follows the waveform: if the largest step nearby is 0.02, the wrap may be up
        // to 0.0301. The small constant keeps the limit above zero where the neighbours are flat.
        EXPECT_LE(seam, 1.5f * StepsAroundTheSeam(s, 64) + 1e-4f) << "the wrap is a step like its neighbours";
    }
}

TEST(ClipsTest, TheSevenTracksDiffer) {
    const std::vector<engine::AudioClipRef>& music = MusicLoops();
    ASSERT_EQ(music.size(), 7u);
    std::set<int> lengths;
    // Lengths are cut to whole hundredths of a second, so two tracks closer than that can fall
    // together and fail the count.
    for (const auto& clip : music) lengths.insert(static_cast<int>(clip->length * 100));
    EXPECT_EQ(lengths.size(), 7u) << "seven tempos";
    // Two seconds of each, after the first beat (most start on the same kick), look nothing alike.
    for (std::size_t a = 0; a < music.size(); ++a)
        for (std::size_t b = a + 1; b < music.size(); ++b) {
            const std::vector<float>& x = Samples(music[a]);
            const std::vector<float>& y = Samples(music[b]);
            // These sums give the normalised correlation of the two tracks: 1 for the same
            // waveform at whatever level, near 0 for unrelated ones. The fabs below also catches a
            // copy turned upside down.
            double xy = 0, xx = 0, yy = 0;
            // The window starts half a second in and ends at sample 110250, so each track must
            // last at least 2.5 s.
            for (std::size_t i = 22050; i < 22050 + 88200; ++i) {
                xy += x[i] * y[i];
                xx += x[i] * x[i];
                yy += y[i] * y[i];
            }
            EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy), 0.3) << music[a]->name << " / " << music[b]->name;
        }
}

TEST(ClipsTest, TheMixSetsTheCrashAndTheFinishLoudestAndTheEffectsOverTheMusic) {
    const std::vector<engine::AudioClipRef> table = WorldMusicTable();
    std::vector<double> heard;
    // Pushed in table order, so `heard` is indexed by place just as the table is.
    for (std::size_t place = 0; place < table.size(); ++place) heard.push_back(Heard(table[place], place));
    const double bump = heard[0], crash = heard[1], finish = heard[2], coin = heard[3];
    const double engineLoop = heard[SoundManager::kEngineClip];
    // The range stops before kEngineClip, which keeps the engine loop out of the tracks. It has
    // its own, lower level to meet.
    const std::vector<double> tracks(heard.begin() + SoundManager::kFirstTrack,
                                     heard.begin() + SoundManager::kEngineClip);
    const double loudestTrack = *std::max_element(tracks.begin(), tracks.end());
    EXPECT_LT(loudestTrack - *std::min_element(tracks.begin(), tracks.end()), 1.0) << "the tracks alike";
    for (const double effect : {bump, crash, finish, coin}) EXPECT_GT(effect - loudestTrack, 1.5) << "over the music";
    // The margins add up: the crash and the finish are over 1.5 dB above the bump and the coin,
    // which are over 1.5 dB above the loudest track, so the big two clear the music by more than 3
    // dB.
    for (const double big : {crash, finish})
        for (const double small : {bump, coin}) EXPECT_GT(big - small, 1.5) << "the crash and the finish loudest";
    EXPECT_LT(engineLoop, loudestTrack - 1.0) << "the engine a bed under the music";
    // The click has no place in the table. Passing 0 has it metered as a one-shot at the ordinary
    // effect gain; passing 1 would apply the crash's gain.
    EXPECT_LT(Heard(ButtonClickSound(), 0), std::min(bump, coin) - 3.0) << "the click under the effects";
}

TEST(ClipsTest, EachTrackIsAPieceOfHalfAMinuteAtMinusSixteenLufsAndNothingPeaksOverMinusOneDbtp) {
    for (const auto& clip : MusicLoops()) {
        SCOPED_TRACE(clip->name);
        EXPECT_GE(clip->length, 30.0f) << "at least 30 s before it loops";
        const engine::Pcm& pcm = clip->samples->pcm();
        // Metered on the samples alone, before any playback gain, so a track may read from -17 to
        // -15.
        EXPECT_NEAR(engine::IntegratedLoudness(pcm.samples, pcm.sampleRate), -16.0, 1.0);
    }
    std::vector<engine::AudioClipRef> all = WorldMusicTable();
    all.push_back(ButtonClickSound());
    // The click and the stings are not in the table, so they are added by hand to come under the
    // same peak limit.
    for (const auto& sting : StingClips()) all.push_back(sting);
    for (const auto& clip : all) {
        SCOPED_TRACE(clip->name);
        // -1 dB is a factor of about 0.891. The true peak is used because the wave between two
        // samples can rise above both of them.
        EXPECT_LT(engine::TruePeak(Samples(clip)), std::pow(10.0f, -1.0f / 20.0f)) << "under -1 dBTP";
    }
}

TEST(ClipsTest, TheStingsStartAndEndInSilenceAndSitWithTheEffects) {
    for (const auto& sting : StingClips()) {
        SCOPED_TRACE(sting->name);
        const std::vector<float>& s = Samples(sting);
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
        // Heard() picks its gain by table place, which a sting does not have, so the same sum is
        // written out here with kStingGain.
        const double heard = engine::Loudness(s, sting->samples->sampleRate(), engine::LoudnessOf::LoudestMoment) +
                             20.0 * std::log10(kStingGain);
        EXPECT_NEAR(heard, kHeardSting, 1.5);
    }
    EXPECT_NE(StingClip(Sting::GameOver), StingClip(Sting::LevelComplete));
    // Each table entry is compared with each sting as a clip, not by name, so a renamed sting
    // would be caught too.
    for (const auto& clip : WorldMusicTable())
        for (const auto& sting : StingClips()) EXPECT_NE(clip, sting) << "not in the clip table";
}

}  // namespace
}  // namespace zestrun::audio_test
