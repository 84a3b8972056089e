// Audio sources: the game's view of playing (with or without a backend),
// and what OpenAL's loopback device renders of them: pitch as speed, mute
// and stop as silence, gain as level, a removed source falling silent; and
// the outputs falling back without ever failing.
#include <cmath>

#include "audio/sound_scene.h"
#include "engine/audio/audio_system.h"

namespace zestrun::audio_test {
namespace {

// Looks at sources from two sides: the state they report (isPlaying, playCount) and the samples
// the mixer really renders. A test calls Build or StartListening first, makes its sources with
// NewSource, and then moves time on with RunFor, Frame or Listen. Listen hands back one channel of
// samples, which PeakOf turns into a level and RisingZeroCrossings into a frequency. The last two
// tests build an AudioSystem of their own, to choose its output.
constexpr int kRate = engine::AudioSystem::kMixRate;

// `seconds` of a sine at `hz`, full of sound to its last sample.
engine::AudioClipRef Tone(double hz, double seconds, float level = 0.5f) {
    // The clip's own default rate sets both the sample count and the phase, so the pitch comes out
    // right whatever that rate is: at 44100 Hz, 0.5 s gives 22050 samples. There is no fade at the
    // end, which lets a test find sound right up to it.
    engine::Pcm pcm;
    pcm.samples.resize(static_cast<std::size_t>(seconds * pcm.sampleRate));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = level * static_cast<float>(std::sin(6.283185307179586 * hz * i / pcm.sampleRate));
    return engine::ClipFromPcm("tone", std::move(pcm));
}

// One count per cycle: a sample below zero followed by one at or above it. Starting at 1 or later
// keeps x[i - 1] in range. For -1, 0, 1, -1, 1 the count is 2, and plain silence gives 0.
int RisingZeroCrossings(const std::vector<float>& x, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, x.size()); ++i)
        count += x[i - 1] < 0.0f && x[i] >= 0.0f;
    return count;
}

class AudioSourceTest : public SoundScene {
protected:
    // The clip may be null, for the test of playing nothing. The object belongs to the engine, so
    // the reference holds only until the source is destroyed.
    engine::AudioSource& NewSource(engine::AudioClipRef clip) {
        auto* source = engine().CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = std::move(clip);
        return *source;
    }
    // Renders `seconds` of frames and returns the left channel heard meanwhile.
    std::vector<float> Listen(double seconds) {
        // Drops what earlier frames left in the capture, so index 0 of the result is the first
        // sample of this call. The sample offsets in the tests count from there.
        audio().TakeCaptured();
        RunFor(seconds);
        return Left(audio().TakeCaptured());
    }
    // withSound has to be set before Build, and capturing is switched on in the scene that Build
    // made.
    void StartListening() {
        withSound = true;
        Build();
        audio().Capture(true);
    }
};

TEST_F(AudioSourceTest, ANonLoopingSourcePlaysForItsClipsLengthOfGameTimeWithOrWithoutABackend) {
    struct Row {
        bool sound;
        double timeScale;
        double realSecondsPlaying;  // the real time it counts as playing
    };
    // The real time is the clip's 0.5 s divided by the time scale: 0.5 / 0.5 = 1.0 s and 0.5 / 2.0
    // = 0.25 s.
    for (const Row& row : {Row{false, 1.0, 0.5}, Row{true, 1.0, 0.5}, Row{false, 0.5, 1.0}, Row{true, 2.0, 0.25}}) {
        SCOPED_TRACE(std::string(row.sound ? "with" : "without") + " a backend, time scale " +
                     std::to_string(row.timeScale));
        withSound = row.sound;
        Build();
        SetTimeScale(row.timeScale);
        engine::AudioSource& s = NewSource(Tone(440, 0.5));
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        // The two checks straddle the end by 0.05 s of real time each: at scale 2.0 they fall at
        // 0.20 s and 0.30 s, around the end at 0.25 s.
        RunFor(row.realSecondsPlaying - 0.05);
        EXPECT_TRUE(s.isPlaying()) << "still inside the clip's length of game time";
        RunFor(0.1);
        EXPECT_FALSE(s.isPlaying()) << "over once its length of game time has passed";
    }
}

TEST_F(AudioSourceTest, TimeStandingStillHoldsASourceAsPlayingAndALoopPlaysUntilStopped) {
    Build();
    engine::AudioSource& once = NewSource(Tone(440, 0.2));
    engine::AudioSource& loop = NewSource(Tone(440, 0.2));
    loop.loop = true;
    once.Play();
    loop.Play();
    SetTimeScale(0.0);
    // Fifteen times the clip's length in real time, so a source that counted real time would be
    // over by now.
    RunFor(3.0);
    EXPECT_TRUE(once.isPlaying()) << "no game time has passed";
    SetTimeScale(1.0);
    RunFor(3.0);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(loop.isPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndNeedsAClip) {
    Build();
    engine::AudioSource& s = NewSource(nullptr);
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "nothing to play";
    EXPECT_EQ(s.playCount(), 0u);
    s.clip = Tone(440, 0.5);
    s.Play();
    // 0.4 s twice is past the clip's 0.5 s, so only a restart can leave the source playing at the
    // second check, with 0.1 s to go.
    RunFor(0.4);
    s.Play();  // again, while playing
    EXPECT_EQ(s.playCount(), 2u);
    RunFor(0.4);
    EXPECT_TRUE(s.isPlaying()) << "the second play started the clip anew";

    engine::AudioSource copy(s);
    EXPECT_FALSE(copy.isPlaying()) << "a copy has the settings, not the playing";
    EXPECT_EQ(copy.clip, s.clip);
}

TEST_F(AudioSourceTest, PitchIsPlaybackSpeedAsRendered) {
    // One second of 441 Hz: at pitch p it is heard at 441 p Hz and is over after 1 / p seconds.
    for (const float pitch : {1.0f, 1.5f, 0.75f}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        StartListening();
        engine::AudioSource& s = NewSource(Tone(441, 1.0));
        s.pitch = pitch;
        s.Play();
        const std::vector<float> heard = Listen(1.5);
        const double ends = 1.0 / pitch;
        const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
        // The window is 0.4 s long, so 176.4 crossings are expected at pitch 1, 264.6 at 1.5 and
        // 132.3 at 0.75. The tolerance of 2 covers cycles cut at the window's edges.
        EXPECT_NEAR(RisingZeroCrossings(heard, at(0.1), at(0.5)), 441 * pitch * 0.4, 2.0) << "the frequency";
        EXPECT_GT(PeakOf(heard, at(ends - 0.05), at(ends - 0.03)), 0.1f) << "still sounding just before 1/p s";
        // Checks for silence only if the end falls inside the 1.5 s heard. The slowest pitch here
        // ends at about 1.33 s, so it still qualifies.
        if (ends + 0.03 < 1.5) {
            EXPECT_EQ(PeakOf(heard, at(ends + 0.03)), 0.0f) << "silent once the clip has played";
        }
    }
}

TEST_F(AudioSourceTest, MuteAndStopRenderSilenceAndGainScalesTheLevel) {
    StartListening();
    engine::AudioSource& s = NewSource(Tone(300, 2.0));
    s.loop = true;
    s.Play();
    // The reference for the half-gain check below. The first 2000 samples are skipped in both, so
    // the start and the gain ramp do not count.
    const float full = PeakOf(Listen(0.2), 2000);
    ASSERT_GT(full, 0.1f);

    // OpenAL ramps a change of gain over one mix, so it is heard whole from the second frame on.
    constexpr std::size_t kSecondFrame = kRate / 60 + 1;
    s.mute = true;
    EXPECT_EQ(PeakOf(Listen(0.2), kSecondFrame), 0.0f) << "a muted source is silent";
    EXPECT_TRUE(s.isPlaying()) << "and still playing";
    s.mute = false;
    s.volume = 0.5f;
    EXPECT_NEAR(PeakOf(Listen(0.2), 2000), full * 0.5f, full * 0.02f) << "half the gain, half the level";
    s.volume = -0.2f;  // a fade that overshot
    EXPECT_EQ(PeakOf(Listen(0.2), kSecondFrame), 0.0f) << "a gain below zero is heard as silence";
    // Full gain again before Stop, so that the silence below can only come from stopping.
    s.volume = 1.0f;
    s.Stop();
    EXPECT_EQ(PeakOf(Listen(0.2), kSecondFrame), 0.0f) << "a stopped source is silent";
}

TEST_F(AudioSourceTest, RemovingAPlayingSourceSilencesIt) {
    StartListening();
    engine::AudioSource& s = NewSource(Tone(300, 2.0));
    s.Play();
    ASSERT_GT(PeakOf(Listen(0.1), 1000), 0.1f);
    engine::Destroy(&s);
    // Gives the removal one frame to take effect. Listen then drops that frame's samples, and the
    // rest must be zero from the first one on.
    Frame();
    EXPECT_EQ(PeakOf(Listen(0.2)), 0.0f);
}

TEST_F(AudioSourceTest, ASoundDeviceFallsBackToTheLoopbackDeviceAndSaysSoOnce) {
    Build();
    engine::TakeLogLines();
    engine::AudioSystem system(engine(), engine::AudioOutput::Device);
    // The device opens on a worker; asking for the output waits for it.
    if (system.output() == engine::AudioOutput::Device) GTEST_SKIP() << "this machine has a sound device";
    const std::vector<std::string> log = engine::TakeLogLines();
    EXPECT_EQ(system.output(), engine::AudioOutput::Loopback) << "the game plays on, silently";
    int lines = 0;
    for (const std::string& line : log) lines += line.rfind("AUDIO: ", 0) == 0;
    EXPECT_EQ(lines, 1) << "said once";
    for (int i = 0; i < 10; ++i) system.Render();
    EXPECT_TRUE(engine::TakeLogLines().empty()) << "and not again every frame";
}

TEST_F(AudioSourceTest, WithoutOpenALSourcesKeepTheirStateAndNothingIsRendered) {
    Build();
    engine::AudioSystem none(engine(), engine::AudioOutput::None);
    engine().AddSystem(&none);
    engine::AudioSource& s = NewSource(Tone(300, 0.3));
    s.Play();
    Frame();
    EXPECT_EQ(none.output(), engine::AudioOutput::None);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(none.RenderNow(100).empty());
    // The engine was given the address of a local, so it has to let go before the test returns.
    // The checks above are all EXPECTs, so a failed one does not skip this.
    engine().RemoveSystem(&none);
}

}  // namespace
}  // namespace zestrun::audio_test
