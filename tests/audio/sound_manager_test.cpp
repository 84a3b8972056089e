// The sound manager: the music rotation and its stored index, the engine
// sound, the two loudness rules, the sound and music switches, effects and
// their temporary sources in game time, the surviving first manager, and the
// music heard again after the finish's fade.
#include <climits>
#include <cmath>
#include <set>

#include "audio/sound_scene.h"
#include "engine/system/memory_store.h"
#include "game/player/world_sounds.h"
#include "support/test_run.h"

namespace zestrun::audio_test {
namespace {

// Playing gives the music channel's clip as a position in WorldMusic, so a test can name tracks by
// number; its cast keeps comparisons with table positions unsigned on both sides.
class SoundManagerTest : public SoundScene {
protected:
    std::size_t Playing() { return static_cast<std::size_t>(sound().IndexOf(music().clip)); }
    // The fallback -999 lies outside the 0 to 7 that the rotation stores, so a key that was never
    // written can't be mistaken for a stored track.
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, -999); }
};

TEST_F(SoundManagerTest, AFreshInstallRotatesFromTheSecondTrackThroughTheEngineClipAndRoundAgain) {
    Build();
    ASSERT_EQ(sound().WorldMusic.size(), 12u);
    // The table's first four clips are effects, which leaves 12 - 4 = 8 tracks. A stored index s
    // goes with WorldMusic[s + 4]: the first press stores 1 and plays clip 5, the seventh stores 7
    // and plays clip 11, and the eighth wraps to 0 and clip 4.
    const std::vector<std::size_t> clips = {5, 6, 7, 8, 9, 10, 11, 4, 5};
    const std::vector<int> stored = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    for (std::size_t k = 0; k < clips.size(); ++k) {
        sound().PlayNextMusic();
        EXPECT_EQ(Playing(), clips[k]) << "press " << k + 1;
        EXPECT_EQ(Stored("BGMusicIndex"), stored[k]) << "press " << k + 1;
        EXPECT_TRUE(music().isPlaying());
        EXPECT_TRUE(music().loop) << "a track loops until changed";
    }
    EXPECT_EQ(sound().WorldMusic[11]->name, "Engine") << "the rotation reaches the engine loop too";
}

// The steering's bend is the engine's: a track the player chose plays at its own pitch, whatever the
// menus and the finger ask, and the engine loop, back on the channel, plays at the last pitch asked.
TEST_F(SoundManagerTest, AChosenTrackPlaysAtItsOwnPitchAndOnlyTheEngineIsBent) {
    Build();
    sound().SetEnginePitch(0.75f);  // the start menu
    sound().PlayEngineSound(0);
    EXPECT_FLOAT_EQ(music().pitch, 0.75f) << "the engine idles in the menu";

    sound().PlayNextMusic();
    ASSERT_EQ(Playing(), 5u);
    EXPECT_FLOAT_EQ(music().pitch, 1.0f) << "NEXT TRACK on the menu: the track at its own pitch";
    for (const float asked : {0.75f, 1.0f, 1.24f, 1.09f}) {  // shop, play, the finger's drag
        sound().SetEnginePitch(asked);
        EXPECT_FLOAT_EQ(music().pitch, 1.0f) << "asked " << asked;
    }
    sound().PlayWorldBackGroundMusic(7);
    EXPECT_FLOAT_EQ(music().pitch, 1.0f) << "another track, still its own pitch";

    sound().PlayWorldBackGroundMusic(static_cast<int>(SoundManager::kEngineClip));
    EXPECT_FLOAT_EQ(music().pitch, 1.09f) << "the engine clip takes the last bend asked";
    sound().SetEnginePitch(1.3f);
    EXPECT_FLOAT_EQ(music().pitch, 1.3f) << "and follows the finger again";
    for (std::size_t press = 0; press < 6; ++press) sound().PlayNextMusic();  // on to the engine clip
    ASSERT_EQ(Playing(), SoundManager::kEngineClip);
    EXPECT_FLOAT_EQ(music().pitch, 1.3f) << "the rotation's engine clip is the engine";
    sound().PlayNextMusic();
    EXPECT_FLOAT_EQ(music().pitch, 1.0f) << "and the track after it is not";
}

TEST_F(SoundManagerTest, AnyStoredIndexIsBroughtIntoTheRotationBeforeUse) {
    struct Row {
        int stored;
        int next;  // stored after the press; WorldMusic[next + 4] plays
    };
    // The next index is (stored + 1) modulo 8, with the remainder kept non-negative: 100 gives 101
    // mod 8 = 5, and -13 gives -12 mod 8 = 4. INT_MAX is the edge case, since adding 1 in a plain
    // int would overflow; reducing it first gives 7, and then 0.
    for (const Row& row :
         {Row{7, 0}, Row{8, 1}, Row{100, 5}, Row{-1, 0}, Row{-2, 7}, Row{-13, 4}, Row{INT_MAX, 0}, Row{INT_MIN, 1}}) {
        SCOPED_TRACE("stored " + std::to_string(row.stored));
        Build();
        // Written after Build, which starts each row on new services and an empty store; an index
        // set earlier would be lost.
        engine::Prefs::SetInt("BGMusicIndex", row.stored);
        sound().PlayNextMusic();
        EXPECT_EQ(Stored("BGMusicIndex"), row.next);
        EXPECT_EQ(Playing(), static_cast<std::size_t>(row.next) + 4);
    }
}

// A disk that is full for one key: its writes fail and it keeps what it held. A double of the store, since
// a disk full for one key only cannot be made; every other call reaches a real in-memory store.
class FullFor final : public engine::KeyValueStore {
public:
    explicit FullFor(std::string key) : key_(std::move(key)) {}
    engine::StoreRead Read(std::string_view key) const override { return inner.Read(key); }
    bool SetInt(std::string_view key, int value) override { return key != key_ && inner.SetInt(key, value); }
    bool SetFloat(std::string_view key, float value) override { return key != key_ && inner.SetFloat(key, value); }
    bool SetString(std::string_view key, std::string_view value) override {
        return key != key_ && inner.SetString(key, value);
    }
    engine::MemoryStore inner;

private:
    std::string key_;
};

// The next track is played from the index just computed: when its save fails, the value read back is the
// old stored one, and a stored 1000 used to index past the clip table.
TEST_F(SoundManagerTest, TheNextTrackIsTheComputedOneWhenItsSaveFails) {
    makeStore = [] {
        auto store = std::make_unique<FullFor>("BGMusicIndex");
        store->inner.SetInt("BGMusicIndex", 1000);
        return store;
    };
    Build();
    sound().PlayNextMusic();
    EXPECT_EQ(Stored("BGMusicIndex"), 1000) << "the save failed";
    EXPECT_EQ(Playing(), 1001u % 8u + 4u);
}

TEST_F(SoundManagerTest, ATableWithoutMusicRotatesNothing) {
    // Must come before Build, which copies `clips` into the scene's WorldMusic. With positions 0
    // to 3 left, both the first track (4) and the engine clip (11) lie past the end, so each call
    // has to notice the short table.
    clips.resize(4);  // the effects only
    Build();
    sound().PlayNextMusic();
    sound().PlayEngineSound(0);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(Stored("BGMusicIndex"), -999) << "nothing stored";
}

TEST_F(SoundManagerTest, TheEngineSoundIsNotRestartedWhilePlaying) {
    Build();
    sound().PlayEngineSound(0);
    EXPECT_EQ(Playing(), SoundManager::kEngineClip);
    EXPECT_FLOAT_EQ(music().volume, 0.25f) << "PlayMusic: volume x 0.5";
    EXPECT_TRUE(music().loop);
    music().pitch = 1.4f;
    music().volume = 0.11f;
    const std::uint64_t plays = music().playCount();
    RunFor(1.0);
    sound().PlayEngineSound(2);  // another car: the same clip
    EXPECT_EQ(music().playCount(), plays) << "left running";
    EXPECT_FLOAT_EQ(music().pitch, 1.4f);
    EXPECT_FLOAT_EQ(music().volume, 0.11f);

    sound().StopMusic();
    sound().PlayEngineSound(0);
    EXPECT_EQ(music().playCount(), plays + 1) << "a stopped channel starts again";
    EXPECT_FLOAT_EQ(music().volume, 0.25f);
}

TEST_F(SoundManagerTest, AVolumeChangeSetsTheChannelAtOnceAndTheNextTrackPlaysLouder) {
    Build();
    sound().PlayEngineSound(0);
    sound().setVolume(0.8f);
    EXPECT_FLOAT_EQ(music().volume, 0.8f * 0.3f) << "value x 0.3, at once";
    EXPECT_FLOAT_EQ(record().SoundVolume, 0.8f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SoundVolume", 0.0f), 0.8f);
    EXPECT_NE(store().GetString("PlayerData", "").find("\"SoundVolume\":0.8"), std::string::npos) << "saved";
    sound().PlayNextMusic();
    EXPECT_FLOAT_EQ(music().volume, 0.8f * 0.5f) << "the next track: value x 0.5";
    sound().setVolume(0.2f);
    sound().PlayEngineSound(0);
    EXPECT_FLOAT_EQ(music().volume, 0.2f * 0.5f) << "and the engine sound after it";

    sound().playSound(CoinSound(), 0.6f);
    sound().PlayButtonClick();
    const std::vector<engine::AudioSource*> effects = sound().Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_FLOAT_EQ(effects[0]->volume, 0.3f) << "an effect: its argument x 0.5";
    EXPECT_FLOAT_EQ(effects[1]->volume, 0.1f) << "the click: volume x 0.5";
    EXPECT_EQ(effects[1]->clip, sound().btnSound);
}

TEST_F(SoundManagerTest, TheSwitchesSilenceEffectsOrTheMusicAlone) {
    {
        SCOPED_TRACE("isSoundOn false");
        Build();
        sound().isSoundOn = false;
        engine::TakePlayedSounds();
        sound().PlayButtonClick();
        sound().playSound(BumpSound(), 1.0f);
        EXPECT_TRUE(sound().Effects().empty());
        sound().PlayNextMusic();
        EXPECT_TRUE(music().isPlaying()) << "music still plays";
        EXPECT_FALSE(music().mute);
        EXPECT_EQ(engine::TakePlayedSounds().size(), 1u) << "the track only";
    }
    {
        SCOPED_TRACE("isMusicOn false in the scene");
        musicOnInScene = false;
        Build();
        EXPECT_TRUE(music().mute) << "muted from its creation on";
        sound().PlayNextMusic();
        sound().PlayEngineSound(0);
        Frame();
        EXPECT_TRUE(music().mute) << "whatever is played on it";
        sound().SetMuteMusic(true);
        Frame();
        EXPECT_TRUE(music().mute) << "the next frame mutes it again";
        sound().playSound(CoinSound(), 1.0f);
        ASSERT_EQ(sound().Effects().size(), 1u) << "effects still play";
        EXPECT_FALSE(sound().Effects()[0]->mute);
    }
}

TEST_F(SoundManagerTest, AnEffectOwnsItsSourceForItsClipsLengthOfGameTime) {
    struct Row {
        double timeScale;
        double realSeconds;  // how long the coin's source lives, in real time
    };
    const float coin = CoinSound()->length;
    // The lifetime is counted in game time, so in real time it is the clip's length divided by the
    // time scale: twice as long at 0.5, half as long at 2.
    for (const Row& row : {Row{1.0, coin}, Row{0.5, 2.0 * coin}, Row{2.0, 0.5 * coin}}) {
        SCOPED_TRACE("time scale " + std::to_string(row.timeScale));
        Build();
        // Build replaces the engine along with its clock, so the scale has to be set after it in
        // each row.
        SetTimeScale(row.timeScale);
        sound().playSound(CoinSound(), 1.0f);
        sound().playSound(BumpSound(), 1.0f);  // overlapping, each with its own source
        EXPECT_EQ(sound().Effects().size(), 2u);
        // Stops 0.04 s before the expected end, a little over two frames at 60 fps; the 0.08 s run
        // further down then ends 0.04 s past it. The pair brackets the moment of removal without
        // depending on the exact frame.
        RunFor(row.realSeconds - 0.04);
        ASSERT_FALSE(sound().Effects().empty());
        EXPECT_EQ(sound().Effects().back()->clip, CoinSound()) << "the bump (shorter) has gone, the coin not yet";
        RunFor(0.08);
        EXPECT_TRUE(sound().Effects().empty()) << "removed after its length";
    }
}

// A streak of coins climbs the major scale, a pause starts it again; clicks vary, never below their pitch
// (an effect's source lives for its clip's length, so a lower pitch would cut its tail).
TEST_F(SoundManagerTest, CoinsRiseAlongAStreakAndClicksVary) {
    Build();
    const auto coin = [&] {
        sound().playSound(sound().WorldMusic[3], 1.0f);
        return std::log2(sound().Effects().back()->pitch) * 12.0f;  // semitones over the clip
    };
    struct Row {
        double after;     // seconds after the previous coin
        float semitones;  // heard over the clip's own pitch
    };
    const std::vector<Row> rows = {{0.0, 0},  {0.3, 2},  {0.3, 4},  {0.8, 5}, {0.2, 7}, {0.2, 9},
                                   {0.2, 11}, {0.2, 12}, {0.2, 12}, {1.2, 0}, {0.4, 2}};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        RunFor(rows[k].after);
        EXPECT_NEAR(coin(), rows[k].semitones, 1e-3f) << "coin " << k;
    }
    sound().playSound(sound().WorldMusic[0], 1.0f);
    EXPECT_FLOAT_EQ(sound().Effects().back()->pitch, 1.0f) << "other effects at their own pitch";

    std::set<float> pitches;
    for (int k = 0; k < 5; ++k) {
        sound().PlayButtonClick();
        pitches.insert(sound().Effects().back()->pitch);
    }
    EXPECT_EQ(pitches.size(), 5u) << "five clicks, five pitches";
    EXPECT_GE(*pitches.begin(), 1.0f);
    EXPECT_LE(*pitches.rbegin(), 1.1f) << "a little, not a tune";
}

// The stings close a run on a channel of their own: not an effect, not in the table, cancelled by a
// reload, and the game over's left out when the run goes on (a continue).
TEST_F(SoundManagerTest, AStingPlaysOnItsOwnChannelWhenStillDue) {
    withGameManager = true;
    Build();
    engine::AudioSource* sting = sound().stingSource.get();
    ASSERT_NE(sting, nullptr);
    EXPECT_NE(sting, &music());
    bool due = true;
    LivePart<GameRun>()->StartRoutine(sound().StingLater(Sting::GameOver, 1.0f, [&] { return due; }));
    RunFor(0.9);
    EXPECT_FALSE(sting->isPlaying()) << "not before its delay";
    RunFor(0.2);
    EXPECT_TRUE(sting->isPlaying());
    EXPECT_EQ(sting->clip, StingClip(Sting::GameOver));
    EXPECT_FLOAT_EQ(sting->volume, sound().volume() * 0.5f) << "as an effect";
    EXPECT_TRUE(sound().Effects().empty()) << "not counted among the effects";
    EXPECT_EQ(sound().IndexOf(sting->clip), -1) << "not in the clip table";

    Reload();
    EXPECT_FALSE(sting->isPlaying()) << "a reload silences it";
    LivePart<GameRun>()->StartRoutine(sound().StingLater(Sting::LevelComplete, 0.5f, nullptr));
    Reload();
    RunFor(1.0);
    EXPECT_FALSE(sting->isPlaying()) << "and cancels the one still to come";

    due = false;
    LivePart<GameRun>()->StartRoutine(sound().StingLater(Sting::GameOver, 0.5f, [&] { return due; }));
    RunFor(1.0);
    EXPECT_FALSE(sting->isPlaying()) << "no longer due";
    sound().isSoundOn = false;
    sound().PlaySting(Sting::LevelComplete);
    EXPECT_FALSE(sting->isPlaying()) << "silent with the sound off, as an effect";
}

TEST_F(SoundManagerTest, AnEffectKeepsItsSourceWhileTimeStandsStill) {
    Build();
    sound().playSound(CrashSound(), 1.0f);
    RunFor(0.2);
    SetTimeScale(0.0);
    // RunFor measures real time, so it still ends at time scale 0. Those 5 s add nothing to the
    // effect's age, which stays at about 0.2 s; that is why only the length minus 0.2 s remains to
    // run afterwards.
    RunFor(5.0);
    ASSERT_EQ(sound().Effects().size(), 1u) << "no game time has passed";
    EXPECT_TRUE(sound().Effects()[0]->isPlaying());
    SetTimeScale(1.0);
    RunFor(CrashSound()->length - 0.2 + 0.05);
    EXPECT_TRUE(sound().Effects().empty()) << "gone once the rest of its length has run";
}

TEST_F(SoundManagerTest, AnEffectWithNoClipIsLoggedAndPlaysNothing) {
    Build();
    engine::TakeLogLines();
    sound().playSound(nullptr, 1.0f);
    EXPECT_TRUE(sound().Effects().empty());
    EXPECT_EQ(engine::TakeLogLines().size(), 1u);
}

TEST_F(SoundManagerTest, ALaterScenesSoundManagerRemovesItselfAndTheFirstPlaysOn) {
    Build();
    const engine::Handle<SoundManager> first(&sound());
    const engine::Handle<engine::AudioSource> channel = first->musicSource;
    sound().PlayEngineSound(0);
    const std::uint64_t plays = music().playCount();
    Reload();
    ASSERT_TRUE(first);
    EXPECT_EQ(&sound(), first.get());
    EXPECT_EQ(first->musicSource, channel);
    EXPECT_EQ(first->WorldMusic.size(), 12u);
    EXPECT_EQ(engine().FindObjectsOfType<SoundManager>().size(), 1u) << "the copy's object is gone";
    EXPECT_EQ(engine().FindObjectsOfType<engine::AudioSource>().size(), 2u)
        << "and its channel with it: the first's music and sting channels are left";
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(channel->playCount(), plays) << "the engine sound played on through the load";
}

// The parts hold the sound manager by handle: once it is gone, what they would play is dropped, and a sting
// already waiting plays nothing.
TEST_F(SoundManagerTest, PartsWhoseSoundManagerIsGonePlayNothing) {
    withGameManager = true;
    Build();
    const engine::Handle<engine::Slider> slider = LivePart<Menus>()->VolumeSlider;
    LivePart<GameRun>()->StartRoutine(sound().StingLater(Sting::GameOver, 0.5f, nullptr));
    engine::Destroy(engine().Find("SoundManager"));
    Frame();
    ASSERT_FALSE(LivePart<SoundManager>());
    engine::TakePlayedSounds();
    slider->setValue(0.7f);
    PlayWorldSound(LivePart<SoundManager>(), WorldSound::Coin);
    RunFor(1.0);
    EXPECT_TRUE(engine::TakePlayedSounds().empty());
    EXPECT_FLOAT_EQ(record().SoundVolume, 0.5f) << "no manager took the slider's value";
}

// The finish fades the channel to silence and leaves the engine loop playing. When the next scene's
// volume slider is given the value it already has, it calls no SetVolume; the scene start's
// PlayEngineSound would then leave the silent loop alone. The later scene's sound manager, removing
// itself, stops the silent channel, so the scene start plays the engine afresh.
TEST_F(SoundManagerTest, TheMusicIsHeardAgainAtTheNextSceneStartAfterTheFinishsFade) {
    withGameManager = true;
    sliderAtSceneStart = 0.5f;  // the stored volume: the slider will not call SetVolume
    Build();
    ASSERT_FLOAT_EQ(music().volume, 0.25f);
    ASSERT_TRUE(music().isPlaying());
    LivePart<GameRun>()->StartRoutine(LivePart<GameRun>()->LevelFinished());
    RunFor(1.0);
    ASSERT_LE(music().volume, 0.0f) << "faded out";
    ASSERT_TRUE(music().isPlaying()) << "and still playing, silent";
    const std::uint64_t plays = music().playCount();
    Reload();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().playCount(), plays + 1) << "started afresh by the scene start";
    EXPECT_FLOAT_EQ(music().volume, 0.25f) << "at volume x 0.5";
    EXPECT_FLOAT_EQ(music().pitch, 0.75f) << "idling in the start menu";
}

// The counterpart of the test above: with no fade the channel is still at 0.5 x 0.5 = 0.25 when
// the scene loads again. The later manager must then leave it running, and PlayEngineSound must
// find it playing, or the count would rise.
TEST_F(SoundManagerTest, ALoadThatFindsTheChannelAtItsLevelLeavesItPlaying) {
    withGameManager = true;
    sliderAtSceneStart = 0.5f;
    Build();
    const std::uint64_t plays = music().playCount();
    Reload();
    EXPECT_EQ(music().playCount(), plays) << "not restarted";
    EXPECT_FLOAT_EQ(music().volume, 0.25f);
}

// A manager the scene builder did not hand the record, or parts wired without the managers, stop at once,
// naming what to wire.
TEST(ManagerWiringTest, AManagerWithoutTheRecordStopsNamingTheFix) {
    struct Case {
        const char* name;
        void (*mistake)();
        const char* fix;
    };
    const Case cases[] = {
        {"a sound manager",
         [] {
             testing_support::TestRun run;
             run.engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
         },
         "the sound manager has no record: .*SoundManager::data"},
        {"a vibration manager",
         [] {
             testing_support::TestRun run;
             run.engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
             run.engine.RunFrame(1.0 / 60.0);
         },
         "the vibration manager has no record: .*VibrationManager::data"},
        {"the controller's parts",
         [] {
             testing_support::TestRun run;
             run.engine.RegisterScene("GameScene", [](engine::Engine& e) { WireManagers({}, MakeGameManager(e)); });
             run.engine.LoadSceneNow("GameScene");
         },
         "WireManagers needs the record and the sound manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.mistake(), std::string("ASSERT: .*") + c.fix);
    }
}

}  // namespace
}  // namespace zestrun::audio_test
