// A headless frame and one fixed physics step of a live level, the same in wasm (under node) and native:
// bench/web/run.sh runs both and gives the ratios.
//
// Both sides start the game headless with the same seed on an empty data folder, close the tutorial, press PLAY,
// and let the bot drive the first level for 3 s. Then they time kFrames headless frames of the game at 60 frames a
// second (the update only: no drawing, no sound), the bot still driving; and then kSteps calls of the physics
// world's fixed step (0.02 s) on the scene as it stands: every body and collider of the road, the car, the camera's
// volume and the coins, with their contacts delivered to the game's scripts, nothing else of the frame between.
// Prints two lines:
//   "level_frame: N frames, X us per frame"
//   "level_step: N steps, X us per step (BODIES bodies, COLLIDERS colliders)"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/application.h"
#include "app/console_loop.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kWarmUpSteps = 200;  // past the wasm engine's first tier
constexpr int kSteps = 2000;
constexpr float kStep = 0.02f;
constexpr int kFrames = 300;

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: level_step ASSETS-FOLDER EMPTY-DATA-FOLDER\n";
        return 2;
    }
    setenv("ZESTRUN_ASSETS", argv[1], 1);
    engine::SetLogToStderr(false);
    zestrun::Options options;
    options.headless = true;
    options.demoRuns = 1;  // no sound: nothing would listen
    options.dataDir = argv[2];
    options.seed = 7;
    zestrun::Application app(options);
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "level_step: " << error << "\n";
        return 1;
    }
    zestrun::ConsoleLoop console(app, [&app] { app.RunFixedFrame(); });
    for (const char* line : {"wait 2.5", "tap CloseTutorial", "wait 0.5", "tap Play", "autoplay on", "wait 3"}) {
        const engine::ConsoleReply reply = console.console().Execute(line);
        if (!reply.ok) {
            std::cerr << "level_step: '" << line << "' answered " << reply.ToLine() << "\n";
            return 1;
        }
    }
    const auto framesStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) app.RunFixedFrame();
    std::printf("level_frame: %d frames, %.1f us per frame\n", kFrames, MicrosecondsSince(framesStart) / kFrames);

    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    if (!world) {
        std::cerr << "level_step: no physics world\n";
        return 1;
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world->FixedStep(kStep);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) world->FixedStep(kStep);
    const double us = MicrosecondsSince(start);
    std::printf("level_step: %d steps, %.1f us per step (%d bodies, %d colliders)\n", kSteps, us / kSteps,
                world->bodyCount(), world->colliderCount());
    return 0;
}
