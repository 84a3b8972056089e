// Time as the game reads it, the one clock of the engine.
//
// The platform hands the engine each frame's real duration; everything else
// is derived here, so a headless run with a fixed frame time is exactly
// repeatable. Game time follows the time scale; real time does not.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // a longer frame is cut, so physics cannot spiral

    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    double deltaTime = 0.0;          // game seconds of the current frame
    double unscaledDeltaTime = 0.0;  // real seconds of the current frame
    double smoothDeltaTime = 0.0;
    double time = 0.0;                 // game seconds since start
    double fixedTime = 0.0;            // game seconds at the current fixed step
    double realtimeSinceStartup = 0.0; // real seconds since start
    std::int64_t frameCount = 0;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

// The game's view of the running engine's clock.
struct Time {
    static float deltaTime();  // the fixed step's duration inside FixedUpdate
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);  // clamped to 0 and above
    static float time();
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
};

}  // namespace engine
