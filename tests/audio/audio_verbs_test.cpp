// The console verbs `audio` and `vibrations` on the whole game, headless.
#include "game/audio/audio_verbs.h"

#include "flow/game_harness.h"

namespace zestrun::audio_test {
namespace {

using flow_test::Json;

// The tests drive the game by text commands: Do acts, Value reads a verb's answer as JSON, and Run
// gives the whole reply with its `ok` flag.
class AudioVerbsTest : public flow_test::GameHarness {
protected:
    // Each test starts here, so each has its own launched game, with the two verbs added to its
    // console after the launch.
    void LaunchWithVerbs() {
        PresetReturningPlayer(3);
        Launch();
        AddAudioVerbs(console_->console());
    }
};

TEST_F(AudioVerbsTest, AudioTellsTheChannelAndTheEffectsPlayingNow) {
    LaunchWithVerbs();
    Json a = Value("audio");
    EXPECT_EQ(a["output"], "loopback") << "headless: no sound card is touched";
    EXPECT_EQ(a["music"]["clip"], 11);
    EXPECT_EQ(a["music"]["name"], "Engine");
    EXPECT_NEAR(a["music"]["volume"].get<double>(), 0.25, 1e-6) << "volume 0.5 x 0.5";
    // This is the pitch while the game idles. The tap on Play below brings it to 1.0.
    EXPECT_NEAR(a["music"]["pitch"].get<double>(), 0.75, 1e-6);
    EXPECT_EQ(a["music"]["loop"], true);
    EXPECT_EQ(a["music"]["mute"], false);
    EXPECT_EQ(a["music"]["playing"], true);
    EXPECT_EQ(a["effects"], Json::array());
    EXPECT_EQ(a["BGMusicIndex"], 0);
    EXPECT_GT(a["peak"].get<double>(), 0.01) << "the engine loop is rendered";

    Do("tap Play");
    a = Value("audio");
    ASSERT_EQ(a["effects"].size(), 1u);
    EXPECT_EQ(a["effects"][0]["name"], "Click");
    // For the music, `clip` is a place in the table. A sound made outside the table has no place,
    // so only its name identifies it.
    EXPECT_EQ(a["effects"][0]["clip"], nullptr) << "not in WorldMusic";
    EXPECT_EQ(a["effects"][0]["playing"], true);
    EXPECT_NEAR(a["music"]["pitch"].get<double>(), 1.0, 1e-6);
    Do("wait 0.2");
    EXPECT_EQ(Value("audio")["effects"], Json::array()) << "the click's source is gone after its 0.06 s";
}

TEST_F(AudioVerbsTest, TheNextTrackControlPlaysTheRotationAndIsHeard) {
    LaunchWithVerbs();
    Do("tap OpenSettingsPanel");
    // The panel has to reach alpha 1 before its controls are tapped.
    EXPECT_GT(Until(2, "alpha SettingsPanel", "1"), 0.0);
    Do("tap ChangeMusic");
    Json a = Value("audio");
    EXPECT_EQ(a["music"]["clip"], 5);
    // The index and the clip are different numbers: the engine loop at place 11 went with index 0,
    // and the track at place 5 goes with index 1.
    EXPECT_EQ(a["BGMusicIndex"], 1);
    EXPECT_NEAR(a["music"]["volume"].get<double>(), 0.25, 1e-6);
    EXPECT_NEAR(a["music"]["pitch"].get<double>(), 1.0, 1e-6) << "a chosen track at its own pitch, not the idle's";
    Do("frames 3");
    EXPECT_GT(Value("audio")["peak"].get<double>(), 0.01) << "the track is heard";
    Do("slide VolumeSlider 0");
    // The peak has to be read from sound rendered after the slide, or the track's earlier level
    // would still show.
    Do("frames 3");
    a = Value("audio");
    EXPECT_EQ(a["music"]["volume"], 0.0);
    EXPECT_EQ(a["peak"], 0.0) << "silence at volume 0";
}

TEST_F(AudioVerbsTest, VibrationsCountsSinceThePreviousCall) {
    LaunchWithVerbs();
    EXPECT_EQ(Value("vibrations"), 0);
    Do("tap OpenSettingsPanel");
    EXPECT_GT(Until(2, "alpha SettingsPanel", "1"), 0.0);
    Do("tap ToggleViberations");  // off
    Do("wait 0.3");
    Do("tap ToggleViberations");  // on again: one vibration
    // The 1 covers all that happened since the first read, so opening the panel and switching
    // vibrations off add nothing to it.
    EXPECT_EQ(Value("vibrations"), 1);
    EXPECT_EQ(Value("vibrations"), 0);
    // The verb takes no argument, and a stray one is answered with a failure instead of a count.
    EXPECT_FALSE(Run("vibrations 3")["ok"].get<bool>());
}

}  // namespace
}  // namespace zestrun::audio_test
