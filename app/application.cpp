#include "app/application.h"

#include <random>

#include "app/coin_sprite.h"
#include "app/game_identity.h"
#include "engine/audio/clip_baker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/start_trace.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/web_page.h"
#include "engine/web/web_store.h"
#else
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#endif
#include "game/audio/sound_bank.h"
#include "game/flow/game_run.h"
#include "game/scene/game_scene.h"

namespace zestrun {

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() { Stop(); }

bool Application::Start(std::string& error) {
    if (running()) return true;
    startExitCode_ = kExitBadFile;
    if (assetsFolder_.empty()) {
        const AssetsSearch search = SearchAssets(AssetsPlaces::Here());
        if (search.found.empty()) {
            error = search.NotFound();
            return false;
        }
        assetsFolder_ = search.found;
        engine::Log("ASSETS", "reading " + assetsFolder_.string());
    }
    startExitCode_ = kExitDataFolder;
    dataDir_ = options_.dataDir.empty() ? engine::DefaultDataDir(kDataFolder) : options_.dataDir;
    if (dataDir_.empty()) {
        error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
        return false;
    }
    if (!engine::EnsureDataDir(dataDir_, error)) return false;
    // Held from here until the application ends: a restart closes the store, but no other game may take the
    // folder in the meantime.
    if (!dataDirLock_ || dataDirLock_->dir() != dataDir_) {
        dataDirLock_.reset();
        if (!(dataDirLock_ = engine::DataDirLock::Take(dataDir_, error, kDataFolder, kGameName))) return false;
    }
    if (!LoadGameAssets(assets_, assetsFolder_, options_.settings, error)) {
        startExitCode_ = kExitBadFile;
        return false;
    }
    startExitCode_ = kExitDataFolder;
    if (!options_.remoteConfig.empty()) assets_.settings.remoteConfigUrl = options_.remoteConfig;
    assets_.dataDir = dataDir_;
    assets_.userAgent = kUserAgent;
    engine::TracePhase("game: assets read");
#ifdef __EMSCRIPTEN__
    std::unique_ptr<engine::KeyValueStore> store = engine::WebStore::Open(kDataFolder);  // the page's localStorage
#else
    std::unique_ptr<engine::SqliteStore> store =
        engine::SqliteStore::Open(engine::StoreFile(dataDir_, kDataFolder), error, kGameName);
#endif
    if (!store) return false;
    engine::TracePhase("game: store opened");

    // Seeded once per process: a restart goes on with the same sequence, so
    // a scripted run with --seed replays exactly, restarts included.
    if (!seeded_) {
        engine::Random::Seed(options_.seed ? *options_.seed
                                           : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
        seeded_ = true;
        engine::Log("APP", "random seed " + std::to_string(engine::Random::seed()));
    }

    // A fresh set for every run: a restart starts with empty records. The
    // OS backend, the motor, the screen and the drawing belong to the window,
    // which outlives a run.
    services_ = std::make_unique<engine::Services>(std::move(store), dataDir_ / "analytics.jsonl");
    services_->os().backend = osBackend_;
    services_->vibration().backend = vibrationMotor_;
    services_->screen() = screen_;
    services_->render().drawn = drawn_;
    engine_ = std::make_unique<engine::Engine>(services_->links());
    input_ = std::make_unique<engine::InputSystem>();
    uiInput_ = std::make_unique<engine::UiInput>(*engine_);
    focus_ = std::make_unique<engine::FocusNavigator>(*engine_);
    focus_->arrowsSteer = [this] { return RunIsDriven(*engine_); };
    physics_ = std::make_unique<engine::PhysicsWorld>();
    // Headless runs never touch a sound card: the loopback device renders what would be heard, for the console
    // to read. The demo has no console, so nothing would ever read the mix: it makes none.
    const engine::AudioOutput output = !options_.headless      ? engine::AudioOutput::Device
                                       : options_.demoRuns > 0 ? engine::AudioOutput::None
                                                               : engine::AudioOutput::Loopback;
    engine::TracePhase("game: engine and systems");
    audio_ = std::make_unique<engine::AudioSystem>(*engine_, output);
    engine::TracePhase("game: audio system");
    // The clips are made once per process, on a worker thread: the first
    // frame does not wait for the ones it does not play yet. Where no sound
    // is mixed (the demo) none is made ahead: what asks for one still gets it.
    if (!clipBaker_ && output != engine::AudioOutput::None)
        clipBaker_ = std::make_unique<engine::ClipBaker>(StartUpClips());
    autoplay_ = std::make_unique<Autoplay>(*engine_, *input_);
    autoplay_->setMode(autoplayMode_);
    engine_->AddSystem(input_.get());     // first: every phase sees this frame's input
    engine_->AddSystem(uiInput_.get());   // then the controls under the pointer
    engine_->AddSystem(focus_.get());     // then the focused control, after a tap has had its turn
    engine_->AddSystem(physics_.get());   // the fixed steps
    engine_->AddSystem(audio_.get());     // the sources, as the frame left them
    engine_->AddSystem(autoplay_.get());  // last: the bot's hand acts on what this frame shows
    RegisterCoinSprite();                 // the run's pictures start empty
    RegisterGameScenes(*engine_, assets_);
    services_->ads().offline |= options_.adsOffline;
    if (!engine_->LoadSceneNow(std::string(kGameScene))) {
        error = "the scene \"GameScene\" could not be built";
        Stop();
        return false;
    }
    engine::TracePhase("game: scene built");
    RunFixedFrame();
    engine::TracePhase("game: its first fixed frame");
    return true;
}

void Application::Stop() {
    if (autoplay_) autoplayMode_ = autoplay_->mode();
    if (services_) screen_ = services_->screen();
    engine_.reset();  // every object and static handle goes with the engine
    autoplay_.reset();
    audio_.reset();
    physics_.reset();
    focus_.reset();
    uiInput_.reset();
    input_.reset();
    services_.reset();  // last: the engine's objects used them as they went
}

void Application::setScreenSize(engine::ScreenSize size) {
    if (size.width >= 1 && size.height >= 1) screen_ = size;
}

bool Application::Restart(std::string& error) {
    Stop();
    return Start(error);
}

void Application::RunFrame(double realSeconds) {
    if (engine_) engine_->RunFrame(realSeconds);
}

}  // namespace zestrun
