// Test support for sound and vibration: a real engine on an in-memory store
// with a small "GameScene" holding what the two managers talk to: the data
// manager, the sound manager with its music channel and the game's clip
// table, the vibration manager with the settings' toggle (its knob the first
// child, its animation with "On" and "Off"), and a game controller with the
// volume slider. An audio system on OpenAL's loopback device is added when
// `withSound` is set, so a test can listen to what the scene plays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/system/analytics.h"
#include "engine/system/prefs.h"
#include "engine/system/vibration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/audio/sound_bank.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/scene/game_scene.h"
#include "game/state/player_data_manager.h"
#include "support/game_parts.h"
#include "support/quiet_log.h"

namespace zestrun::audio_test {

using engine::GameObject;

class SoundScene : public ::testing::Test {
protected:
    void TearDown() override {
        engine_.reset();  // before the audio system: the engine tells it about every source as it ends
        audio_.reset();
    }

    // Makes the engine on an empty store (a new installation of a returning player), loads the scene and
    // runs its first frame (every Start). A table's next row starts from nothing.
    void Build() {
        engine_.reset();
        audio_.reset();
        services_ = makeStore ? std::make_unique<engine::Services>(makeStore(), std::filesystem::path())
                              : std::make_unique<engine::Services>();
        store().SetInt("NewUser", 1);  // no tutorial
        store().SetInt("CurrentLevelNumber", 3);
        engine_ = std::make_unique<engine::Engine>(services_->links());
        if (withSound) {
            audio_ = std::make_unique<engine::AudioSystem>(*engine_, engine::AudioOutput::Loopback);
            engine_->AddSystem(audio_.get());
        }
        engine_->RegisterScene("GameScene", [this](engine::Engine& e) { BuildScene(e); });
        ASSERT_TRUE(engine_->LoadSceneNow("GameScene"));
        Frame();
    }

    void BuildScene(engine::Engine& e) {
        auto* data = e.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>();
        data->_PlayerData.SoundVolume = 0.5f;
        data->_PlayerData.isVibrationOn = true;
        if (initialRecord) initialRecord(data->_PlayerData);
        GameObject* soundObject = e.CreateObject("SoundManager");
        auto* sound = soundObject->AddComponent<SoundManager>();
        sound->musicSource = soundObject->AddComponent<engine::AudioSource>();
        sound->WorldMusic = clips;
        sound->isMusicOn = musicOnInScene;
        auto* vibration = e.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
        // As the scene builder hands them: the kept managers (the first ones, first in scene order; a reload's
        // copies remove themselves as they wake) and the scene's vibration manager.
        const Managers managers{e.FindObjectOfType<PlayerDataManager>(), e.FindObjectOfType<SoundManager>(), nullptr,
                                vibration};
        managers.sound->data = managers.data;
        vibration->data = managers.data;

        GameObject* toggle = e.CreateObject("ToggleViberations");
        toggle->AddComponent<engine::RectTransform>();
        vibration->VibrationToggle = toggle->AddComponent<engine::Button>();
        GameObject* knob = e.CreateObject("Knob", &toggle->transform());
        knob->AddComponent<engine::RectTransform>()->anchoredPosition = kKnobAtSceneStart;
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->states = {
            engine::Move("On", "Knob", engine::AnimProperty::AnchoredPosition, {35, 0}, {-35, 0}, 0.2f),
            engine::Move("Off", "Knob", engine::AnimProperty::AnchoredPosition, {-35, 0}, {35, 0}, 0.2f)};
        controller->triggers = {{"On", "On"}, {"Off", "Off"}};
        toggle->AddComponent<engine::Animator>()->controller = controller;

        if (withGameManager) {
            const GameParts parts = MakeGameManager(e);
            WireManagers(managers, parts);
            GameObject* sliderObject = e.CreateObject("VolumeSlider");
            sliderObject->AddComponent<engine::RectTransform>();
            auto* slider = sliderObject->AddComponent<engine::Slider>();
            slider->SetValueWithoutNotify(sliderAtSceneStart);
            slider->onValueChanged.AddListener([sound = engine::Handle<SoundManager>(managers.sound)](float value) {
                if (sound) sound->setVolume(value);
            });
            parts.menus->VolumeSlider = slider;
        }
    }

    // Frames and time.
    void Frame(double seconds) { engine_->RunFrame(seconds); }
    void Frame() { Frame(frame); }
    void RunFor(double seconds) {
        const double end = engine_->clock().realtimeSinceStartup + seconds - 1e-9;
        while (engine_->clock().realtimeSinceStartup < end) Frame();
    }
    double Now() const { return engine_->clock().time; }
    void SetTimeScale(double scale) { engine_->clock().timeScale = scale; }
    void Reload() {
        engine_->LoadScene("GameScene");
        Frame();  // the load happens at the frame's end
        Frame();  // the new scene's Start
    }

    SoundManager& sound() { return *LivePart<SoundManager>(); }
    engine::AudioSource& music() { return *sound().musicSource; }
    VibrationManager& vibration() { return *LivePart<VibrationManager>(); }
    PlayerData& record() { return LivePart<PlayerDataManager>()->_PlayerData; }
    engine::Vector2 knob() {
        return vibration()
            .VibrationToggle->transform()
            .GetChild(0)
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition;
    }
    engine::KeyValueStore& store() { return services_->store(); }
    engine::Engine& engine() { return *engine_; }
    engine::AudioSystem& audio() { return *audio_; }

    // Configuration, before Build.
    std::function<std::unique_ptr<engine::KeyValueStore>()> makeStore;  // the run's store; null: in memory
    std::vector<engine::AudioClipRef> clips = WorldMusicTable();
    bool withSound = false;
    bool withGameManager = false;
    bool musicOnInScene = true;
    float sliderAtSceneStart = 0.0f;
    double frame = 1.0 / 60.0;
    std::function<void(PlayerData&)> initialRecord;
    static constexpr engine::Vector2 kKnobAtSceneStart{10.0f, -4.0f};

private:
    std::unique_ptr<engine::Services> services_;  // outlives the engine, as the application's do
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Engine> engine_;
    testing_support::QuietLog quiet_;  // last: what the members logged as they were made is gone
};

// What was heard: the left channel of interleaved stereo samples.
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

inline float PeakOf(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The period of a periodic sound, in samples: the first lag in [minLag, maxLag] whose normalised
// autocorrelation is a local peak within 10 % of the best one (so a pattern repeating every second cycle
// does not hide the cycle), refined between its neighbours.
inline double PeriodOf(const std::vector<float>& x, int minLag, int maxLag) {
    const int n = static_cast<int>(x.size()) - maxLag - 1;
    if (n <= 0) return 0.0;
    std::vector<double> r(static_cast<std::size_t>(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < n; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        r[static_cast<std::size_t>(lag)] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[static_cast<std::size_t>(lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[static_cast<std::size_t>(lag - 1)], b = r[static_cast<std::size_t>(lag)],
                     c = r[static_cast<std::size_t>(lag + 1)];
        if (b >= a && b >= c && b >= 0.9 * best) {
            const double bend = a - 2 * b + c;
            return lag + (bend < 0 ? 0.5 * (a - c) / bend : 0.0);
        }
    }
    return 0.0;
}

}  // namespace zestrun::audio_test
