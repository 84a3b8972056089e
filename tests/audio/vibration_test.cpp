// The vibration setting: the toggle and its knob, the vibration when it is
// switched on, the crash's vibration, the platform's count and backend, and
// the setting across a restart of the game.
#include "audio/sound_scene.h"
#include "flow/game_harness.h"
#include "game/audio/audio_verbs.h"
#include "player/player_scene.h"

namespace zestrun::audio_test {
namespace {

using engine::Vector3;

// A motor that remembers what it was asked for.
class RecordingMotor final : public engine::VibrationBackend {
public:
    void Vibrate(int milliseconds) override { lengths.push_back(milliseconds); }
    // Holds one entry per request, in call order, so a test can check both how often the motor was
    // asked and for how long.
    std::vector<int> lengths;
};

class VibrationTest : public SoundScene {};

TEST_F(VibrationTest, SwitchingOnVibratesAtOnceAndSwitchingOffDoesNot) {
    Build();
    engine::Animator* animation = vibration().VibrationToggle->GetComponent<engine::Animator>();
    // BuildScene sets the record's vibration on, so the first toggle is the switch to off.
    vibration().ToggleVibration();
    EXPECT_FALSE(vibration().isVibrationOn());
    // No frame runs between the toggle and this check, so the animator must already have changed
    // state within the call.
    EXPECT_EQ(animation->currentState(), "Off");
    EXPECT_EQ(engine::Vibration::TakeCount(), 0);
    // The search is for exact text: a space after the colon in the stored record would make it
    // fail.
    EXPECT_NE(store().GetString("PlayerData", "").find("\"isVibrationOn\":false"), std::string::npos) << "saved";

    vibration().ToggleVibration();
    EXPECT_TRUE(vibration().isVibrationOn());
    EXPECT_EQ(animation->currentState(), "On");
    EXPECT_EQ(engine::Vibration::TakeCount(), 1) << "one vibration, to feel it is on";
    EXPECT_NE(store().GetString("PlayerData", "").find("\"isVibrationOn\":true"), std::string::npos);
}

TEST_F(VibrationTest, VibrateFollowsTheSettingAndReachesTheMotorAtItsDefaultLength) {
    RecordingMotor motor;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // BuildScene applies this to the record before the first frame runs, so the managers start
        // with the setting in place.
        initialRecord = [on](PlayerData& r) { r.isVibrationOn = on; };
        Build();
        engine::Vibration::SetBackend(&motor);  // the run's motor, as the application hands it the window's
        // One motor serves both rows; without the clear, the length from the "on" row would still
        // be there when the "off" row expects an empty list.
        motor.lengths.clear();
        vibration().vibrate();
        EXPECT_EQ(engine::Vibration::TakeCount(), on ? 1 : 0);
        EXPECT_EQ(motor.lengths, on ? std::vector<int>{engine::Vibration::kDefaultMilliseconds} : std::vector<int>{});
    }
}

TEST_F(VibrationTest, TheKnobStartsOffsetFromItsScenePositionByTheSetting) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        initialRecord = [on](PlayerData& r) { r.isVibrationOn = on; };
        Build();
        // The scene position is 10, not 0, so an offset can be told from a fixed place: on gives
        // 10 - 35 = -25, off gives 10 + 35 = 45.
        EXPECT_FLOAT_EQ(knob().x, kKnobAtSceneStart.x + (on ? -35.0f : 35.0f));
        EXPECT_FLOAT_EQ(knob().y, kKnobAtSceneStart.y);
    }
}

class CrashVibrationTest : public player_test::PlayerScene {};

TEST_F(CrashVibrationTest, WithVibrationOffACrashDoesNotVibrate) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Build();
        // Set after Build, so the crash has to follow the record as it stands at that moment.
        LivePart<PlayerDataManager>()->_PlayerData.isVibrationOn = on;
        state().Speed = 0.0f;
        Run();
        Frame();
        GameObject* rock = Obstacle("Rock", obstacleMaterial, carPosition() + Vector3{0, 0.5f, 2});
        // The contact is handed to the car directly, so the test does not wait for physics to
        // bring car and rock together.
        car().OnCollisionEnter(ContactWith(*rock, carPosition()));
        // Without this, the "off" row could pass with no vibration merely because no crash was
        // registered.
        ASSERT_TRUE(state().isGameover);
        EXPECT_EQ(Vibrations(), on ? 1 : 0);
    }
}

// The whole game: the setting switched off on the settings screen, the game closed and started again.
class VibrationRestartTest : public flow_test::GameHarness {
protected:
    void LaunchWithVerbs() {
        Launch();
        AddAudioVerbs(console_->console());
    }
    // Reads the toggle's first child, so the knob must stay first in its order.
    float KnobX() {
        return Object("ToggleViberations")
            ->transform()
            .GetChild(0)
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    }
};

TEST_F(VibrationRestartTest, AStoredOffPlacesTheKnobRightAtTheNextStartAndSwitchingOnVibratesOnce) {
    PresetReturningPlayer(3);
    LaunchWithVerbs();
    EXPECT_FLOAT_EQ(KnobX(), -35.0f) << "a new player's vibration is on";
    Do("tap OpenSettingsPanel");
    // The toggle is tapped only once the panel has become fully opaque.
    EXPECT_GT(Until(2, "alpha SettingsPanel", "1"), 0.0);
    Do("tap ToggleViberations");
    EXPECT_EQ(Value("vibrations"), 0) << "switching off does not vibrate";
    EXPECT_EQ(Get<bool>("VibrationManager.isVibrationOn"), false);

    Do("restart");
    AddAudioVerbs(console_->console());
    EXPECT_EQ(Get<bool>("VibrationManager.isVibrationOn"), false) << "the record kept it";
    // Were the offset added to the earlier -35, the knob would stand at 0.
    EXPECT_FLOAT_EQ(KnobX(), 35.0f) << "+35 from the knob's scene position";

    Do("tap OpenSettingsPanel");
    EXPECT_GT(Until(2, "alpha SettingsPanel", "1"), 0.0);
    Do("tap ToggleViberations");
    EXPECT_EQ(Value("vibrations"), 1) << "switched on: one vibration";
    EXPECT_EQ(Value("vibrations"), 0) << "counted since the previous call";
}

}  // namespace
}  // namespace zestrun::audio_test
