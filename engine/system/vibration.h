// Vibration: one buzz of the device's motor, of the platform's default length.
//
// Every vibration asked for is counted in the run's record (engine::Services
// keeps one), whether a motor exists or not, so the console and tests can see
// it. A backend drives the motor: the platform layer that owns the device
// hands it to each run (a window's SDL2 game controller rumble on the
// desktop, the vibrator service on Android) and outlives the run. With no
// backend (headless, or a desktop with no controller) a vibration is only
// counted; on an engine made without services it is not even counted.
#pragma once

#include <cstdint>

namespace engine {

class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// The run's part: what Vibration counts and drives.
struct VibrationRecord {
    VibrationBackend* backend = nullptr;  // not owned
    int sinceTaken = 0;
    std::int64_t total = 0;
};

struct Vibration {
    static constexpr int kDefaultMilliseconds = 400;  // the length of one vibration

    static void Vibrate();                              // one vibration of the default length
    static void SetBackend(VibrationBackend* backend);  // the current run's; null: count only
    static VibrationBackend* backend();

    static int TakeCount();       // vibrations since the previous call
    static std::int64_t total();  // vibrations since the run started
};

}  // namespace engine
