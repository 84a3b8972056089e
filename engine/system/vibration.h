// Vibration: one buzz of the device's motor, of the platform's default length.
//
// Every vibration asked for is counted, whether a motor exists or not, so the
// console and tests can see it. A backend drives the motor: the platform
// layer that owns the device sets it (a window's SDL2 game controller rumble
// on the desktop, the vibrator service on Android) and clears it before the
// device goes. With no backend (headless, or a desktop with no controller)
// a vibration is only counted.
#pragma once

#include <cstdint>

namespace engine {

class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

struct Vibration {
    static constexpr int kDefaultMilliseconds = 400;  // the length of one vibration

    static void Vibrate();                              // one vibration of the default length
    static void SetBackend(VibrationBackend* backend);  // null: count only
    static VibrationBackend* backend();

    static int TakeCount();       // vibrations since the previous call
    static std::int64_t total();  // vibrations since the program started
};

}  // namespace engine
