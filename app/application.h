// Application: one run of the game, from opening the saved data to closing.
//
// It opens the store in the data folder, seeds the random generator, makes
// the engine and its systems (sound on OpenAL's loopback device headless, the
// sound device otherwise), registers the game's scenes and loads "GameScene". Stop() ends
// the run as a player closing the game would: every object goes, the
// surviving managers and every static with them, and then the run's
// engine::Services (the store, analytics, OS records, input, screen, ads,
// records and render queue), which a restart makes anew.
// The window and the headless driver both run their frames through it.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_baker.h"
#include "engine/core/engine.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/web_page.h"
#else
#include "engine/desktop/data_dir.h"
#endif
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/services/services.h"
#include "engine/system/input.h"
#include "engine/system/os_services.h"
#include "engine/system/vibration.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_input.h"
#include "game/assets/game_assets.h"
#include "game/bot/autoplay.h"

namespace zestrun {

// Exit codes when the game cannot start (a wrong flag is 2, see options.h).
inline constexpr int kExitDataFolder = 1;  // the data folder or its database cannot be used
inline constexpr int kExitBadFile = 3;     // no assets folder, or a settings or asset file is missing or unusable

class Application final {
public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the data, builds the first scene and runs its first frame. The assets folder is looked for at the
    // first start only (and logged once); a restart reads the same folder again. On failure startExitCode()
    // says which kind of failure it was.
    bool Start(std::string& error);
    // Begins the next Start's reading of its files and store on a worker, for the window to open meanwhile; that
    // Start waits for it, and then goes on (or fails) as though it had read them itself. Until then, nothing but
    // the setters below may be called.
    void ReadFilesAhead();
    int startExitCode() const { return startExitCode_; }
    void Stop();
    bool Restart(std::string& error);  // Stop(), then Start() on the same data folder

    void RunFrame(double realSeconds);
    void RunFixedFrame() { RunFrame(1.0 / options_.fps); }  // the headless clock
    bool running() const { return engine_ != nullptr; }
    engine::Engine& engine() { return *engine_; }
    engine::InputSystem* input() { return input_.get(); }
    engine::AudioSystem* audio() { return audio_.get(); }
    Autoplay* autoplay() { return autoplay_.get(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const GameAssets& assets() const { return assets_; }
    // Where links and shares go in every run from the next Start on (null: recorded, as headless). Not owned:
    // it must outlive the Application.
    void setOsBackend(engine::OsBackend* backend) { osBackend_ = backend; }
    // The motor vibrations drive in every run from the next Start on (null: counted only). Not owned: it must
    // outlive the Application.
    void setVibrationMotor(engine::VibrationBackend* motor) { vibrationMotor_ = motor; }
    // Whether a window draws the runs from the next Start on: the visual effects are asked for only then.
    void setDrawn(bool drawn) { drawn_ = drawn; }
    // The window's size in pixels for the next Start (a run keeps following it through engine::Screen).
    void setScreenSize(engine::ScreenSize size);

private:
    // What the reading ahead hands to Start: the store, or why there is none.
    struct ReadFiles {
        std::unique_ptr<engine::KeyValueStore> store;
        std::string error;
    };
    std::unique_ptr<engine::KeyValueStore> OpenFiles(std::string& error, bool traced);

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::DataDirLock> dataDirLock_;  // taken at the first start, held across restarts
    std::filesystem::path assetsFolder_;                // found at the first start
    GameAssets assets_;
    std::unique_ptr<engine::ClipBaker> clipBaker_;  // the start-up clips, made beside the first frames
    engine::OsBackend* osBackend_ = nullptr;
    engine::VibrationBackend* vibrationMotor_ = nullptr;
    bool drawn_ = false;
    engine::ScreenSize screen_;  // the window's size, kept across a restart (the window outlives the run)
    // Declared before everything of the run, so gone after it: the engine's objects use them as they go.
    std::unique_ptr<engine::Services> services_;
    std::unique_ptr<engine::InputSystem> input_;  // outlive the engine: it calls them as it ends
    std::unique_ptr<engine::UiInput> uiInput_;
    std::unique_ptr<engine::FocusNavigator> focus_;  // the controls worked from the keys and the gamepad
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<Autoplay> autoplay_;
    AutoplayMode autoplayMode_ = AutoplayMode::Off;  // kept across a restart
    std::unique_ptr<engine::Engine> engine_;
    bool seeded_ = false;
    int startExitCode_ = kExitDataFolder;
    std::future<ReadFiles> filesAhead_;  // last: a worker still reading is waited for before the rest goes
};

}  // namespace zestrun
