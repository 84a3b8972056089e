// The CPU time of one frame of level 301, the longest road, while the bot
// drives: in the window (split into update, physics and render submission)
// or headless (the same frames without a window), and the peak memory of the
// process. window_frame.sh runs both under Xvfb in one run and prints ratios.
//
//   window_frame window|headless FRAMES
//
// Prints one line of JSON: the mean thread CPU milliseconds per frame of each
// part, the mean wall-clock milliseconds of a whole frame up to its present
// (in the window that includes waiting for llvmpipe's rasteriser threads:
// the time a frame takes on this machine's software GPU) and the maximum
// resident set in KiB. ZESTRUN_SHADOWS=off and ZESTRUN_MSAA=off in the
// environment give the window's plain frame for comparison. Thread CPU time, not wall time,
// because llvmpipe rasterises on threads of its own: what is counted is what
// the game's own thread spends, which is what a phone's main thread would.
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/game_identity.h"
#include "engine/core/log.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/sqlite_store.h"
#include "engine/gl/renderer.h"
#include "engine/physics/physics.h"
#include "engine/window/window.h"
#include "game/state/run_state.h"

namespace {

constexpr int kFps = 60;
constexpr int kWarmUpFrames = 180;    // 3 s into the run: the car is on the road's first block
constexpr double kStartLimit = 30.0;  // game seconds to get from the scene load to a run

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Stands in the engine's system list where the physics world was and forwards every hook to it, timing its fixed
// steps: the engine offers no hook around one system, and the list order must stay as the application built it.
class TimedPhysics final : public engine::EngineSystem {
public:
    explicit TimedPhysics(engine::PhysicsWorld& world) : world_(world) {}
    void BeginFrame() override { world_.BeginFrame(); }
    void FixedStep(float seconds) override {
        const double start = ThreadCpuMs();
        world_.FixedStep(seconds);
        ms_ += ThreadCpuMs() - start;
    }
    void Render() override { world_.Render(); }
    void OnComponentAdded(engine::Component& c) override { world_.OnComponentAdded(c); }
    void OnComponentRemoved(engine::Component& c) override { world_.OnComponentRemoved(c); }
    double TakeMs() {
        const double ms = ms_;
        ms_ = 0.0;
        return ms;
    }

private:
    engine::PhysicsWorld& world_;
    double ms_ = 0.0;
};

bool Running() {
    const zestrun::RunState* run = engine::Engine::Current()->FindObjectOfType<zestrun::RunState>();
    return run && run->isGameRunning;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "window_frame: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "window" && mode != "headless") || frames <= 0)
        return Fail("usage: window_frame window|headless FRAMES");
    const bool windowed = mode == "window";
    engine::SetLogToStderr(false);

    std::string pattern = (std::filesystem::temp_directory_path() / "zestrun-frame-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Fail("no temporary folder could be made");
    const std::filesystem::path dir = pattern;
    std::string error;
    {
        if (!engine::EnsureDataDir(dir, error)) return Fail(error);
        auto store = engine::SqliteStore::Open(engine::StoreFile(dir, zestrun::kDataFolder), error);
        if (!store) return Fail(error);
        store->SetInt("NewUser", 1);
        store->SetInt("CurrentLevelNumber", 301);
        store->SetInt("NewRoad", 1);
    }

    // The window first, as RunWindowed opens it: the screen size the layout and the bot see comes from it.
    engine::Window window;
    engine::Renderer renderer;
    if (windowed) {
        if (!window.Open(engine::WindowConfig{}, error)) return Fail(error);
        if (!renderer.Init(error)) return Fail(error);
    }
    zestrun::Options options;
    options.headless = !windowed;
    options.dataDir = dir;
    options.seed = 7;
    options.fps = kFps;
    {
        zestrun::Application app(options);
        if (windowed) {
            const engine::Vector2 drawable = window.drawableSize();
            app.setScreenSize({static_cast<int>(drawable.x), static_cast<int>(drawable.y)});
            app.setVibrationMotor(window.vibrationMotor());
            app.setDrawn(true);
        }
        if (!app.Start(error)) return Fail("the game did not start: " + error);
        engine::Engine& engine = app.engine();
        engine::PhysicsWorld* world = engine::PhysicsWorld::current();
        if (!world) return Fail("no physics world after Start");
        // Rebuild the list's tail in the application's order with the timed stand-in in the world's place.
        TimedPhysics timed(*world);
        engine.RemoveSystem(world);
        engine.RemoveSystem(app.audio());
        engine.RemoveSystem(app.autoplay());
        engine.AddSystem(&timed);
        engine.AddSystem(app.audio());
        engine.AddSystem(app.autoplay());

        const double step = 1.0 / kFps;
        double wall = 0.0;
        const auto frame = [&](double& update, double& physics, double& draw) {
            const double wallStart = engine::Window::Now();
            const double start = ThreadCpuMs();
            if (windowed) window.PumpEvents(app.input(), &engine);
            app.RunFrame(step);
            const double updated = ThreadCpuMs();
            if (windowed) renderer.Draw(engine, static_cast<float>(step));
            const double drawn = ThreadCpuMs();
            if (windowed) window.Present();  // not in the CPU times: the swap waits on the rasteriser
            wall += (engine::Window::Now() - wallStart) * 1000.0;
            physics = timed.TakeMs();
            update = updated - start - physics;
            draw = drawn - updated;
        };
        double u = 0.0, p = 0.0, d = 0.0;
        app.autoplay()->setMode(zestrun::AutoplayMode::On);
        while (!Running() && engine.clock().time < kStartLimit) frame(u, p, d);
        if (!Running()) return Fail("the bot did not start a run");
        for (int i = 0; i < kWarmUpFrames; ++i) frame(u, p, d);

        double update = 0.0, physics = 0.0, draw = 0.0, triangles = 0.0, draws = 0.0;
        wall = 0.0;
        for (int i = 0; i < frames; ++i) {
            frame(u, p, d);
            update += u;
            physics += p;
            draw += d;
            triangles += static_cast<double>(renderer.stats().triangles);
            draws += renderer.stats().drawCalls;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "{\"mode\":\"%s\",\"frames\":%d,\"update_ms\":%.4f,\"physics_ms\":%.4f,\"draw_ms\":%.4f,"
            "\"wall_ms\":%.4f,\"maxrss_kib\":%ld,\"bodies\":%d,\"triangles\":%.0f,\"draws\":%.1f,\"running\":%s}\n",
            mode.c_str(), frames, update / frames, physics / frames, draw / frames, wall / frames, usage.ru_maxrss,
            world->bodyCount(), triangles / frames, draws / frames, Running() ? "true" : "false");
        // The world back in its place before the stand-in goes: the application's teardown tells it of every removal.
        engine.RemoveSystem(&timed);
        engine.RemoveSystem(app.audio());
        engine.RemoveSystem(app.autoplay());
        engine.AddSystem(world);
        engine.AddSystem(app.audio());
        engine.AddSystem(app.autoplay());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
