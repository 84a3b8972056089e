// Window: the desktop window, its GL context, the real clock and the events.
//
// Opens an SDL2 window with an OpenGL ES 3.0 context, or a desktop GL 3.3
// core context where ES is not offered, and loads the GL functions through
// SDL_GL_GetProcAddress. Screen::SetSize follows the drawable size (pixels,
// so high-DPI displays get their full resolution). PumpEvents turns SDL's
// events into the engine's: the left mouse button and the first finger into
// the primary pointer, the keys the game reads (held while down), the
// gamepad's buttons and stick (gamepad.h), focus loss and minimising
// into the application pause, closing into quitting. The real clock of the
// windowed game is read here and nowhere else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Engine;
class InputSystem;
class VibrationBackend;

enum class WindowMode { Windowed, Fullscreen };

// What the window shows besides the game: its size and mode, and the game's own title and icon, which the
// application gives (the engine knows no game).
struct WindowConfig {
    int width = 540;  // window points; portrait like a phone
    int height = 960;
    WindowMode mode = WindowMode::Windowed;
    std::string title;
    std::string_view iconPng;  // the icon's PNG bytes (kept by the caller while Open runs); empty: the desktop's own
};

// What the event pump saw besides pointer and game keys.
struct WindowEvents {
    bool quit = false;        // the window was closed
    bool screenshot = false;  // F12
    bool frameTimes = false;  // F3: toggle the frame-time readout
};

class Window final {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a display can be reached (DISPLAY or WAYLAND_DISPLAY set, or a video driver forced).
    static bool DisplayAvailable();

    bool Open(const WindowConfig& config, std::string& error);
    // Drains the event queue into `input` and `engine` (either may be null).
    WindowEvents PumpEvents(InputSystem* input, Engine* engine);
    void Present();

    Vector2 drawableSize() const;  // pixels
    Vector2 windowSize() const;    // points
    // Asks for a new window size in points; the drawable follows on a later event pump.
    bool Resize(int width, int height);
    bool minimized() const { return minimized_; }
    // The motor a vibration drives (the gamepad's rumble), or null without game controllers. It lives as long
    // as the window: the application hands it to each run (Vibration::SetBackend).
    VibrationBackend* vibrationMotor();
    const std::string& glDescription() const { return glDescription_; }
    // Puts a text on the desktop's clipboard; false (with a warning) when the desktop refused it.
    static bool SetClipboardText(const std::string& text);

    // Seconds since the previous call (the first call: since Open), capped at a quarter second.
    double NextFrameSeconds();
    // Seconds on the real clock since an arbitrary start (for timing parts of a frame).
    static double Now();
    // Sleeps what is left of a frame at `fps` since the previous NextFrameSeconds.
    void WaitForFrame(int fps) const;

private:
    void FollowDrawableSize();
    void SetPaused(Engine* engine, bool paused);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool minimized_ = false;
    bool paused_ = false;     // what the game was last told
    bool presented_ = false;  // the first frame is on screen
    std::string glDescription_;
};

}  // namespace engine
