#include "app/window_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>

#include "app/application.h"
#include "app/console_loop.h"
#include "app/game_identity.h"
#include "app/icon_verb.h"
#include "app/share_chooser.h"
#include "app/view_verbs.h"
#include "engine/core/log.h"
#include "engine/core/start_trace.h"
#include "engine/desktop/data_dir.h"
#include "engine/desktop/desktop_os.h"
#include "engine/gl/renderer.h"
#include "engine/system/os_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window.h"

namespace zestrun {
namespace {

constexpr int kFrameRate = 60;
constexpr int kMinimizedFrameRate = 10;
constexpr const char* kCacheFolder = "zestrun";  // under the user's cache folder: the compiled shaders

class WindowLoop final {
public:
    WindowLoop(Application& app, engine::Window& window, engine::Renderer& renderer, engine::DesktopOs& os)
        : app_(app), window_(window), renderer_(renderer), chooser_(os, engine::Window::SetClipboardText) {}

    // One displayed frame of `seconds` (the real clock, or the fixed step of a script).
    void Frame(double seconds) {
        const double start = engine::Window::Now();
        const engine::WindowEvents events = window_.PumpEvents(app_.input(), app_.running() ? &app_.engine() : nullptr);
        if (events.quit) quit_ = true;
        if (events.frameTimes) showTimes_ = !showTimes_;
        if (app_.running()) chooser_.Update(app_.engine(), app_.input());
        app_.RunFrame(seconds);
        if (!presented_) engine::TracePhase("first frame: the game's update");
        const double updated = engine::Window::Now();
        renderer_.SetOverlay(showTimes_ ? Readout() : std::string());
        if (app_.running()) renderer_.Draw(app_.engine(), static_cast<float>(seconds));
        const double drawn = engine::Window::Now();
        if (events.screenshot) Screenshot();
        window_.Present();
        if (!presented_) engine::TracePhase("first frame presented");
        presented_ = true;
        updateMs_ = Smooth(updateMs_, (updated - start) * 1000.0);
        drawMs_ = Smooth(drawMs_, (drawn - updated) * 1000.0);
        frameMs_ = Smooth(frameMs_, seconds * 1000.0);
    }

    // Draws the current state again without stepping it, and writes it as PNG.
    bool Shot(const std::filesystem::path& file, std::string& error) {
        if (!app_.running()) {
            error = "the game is not running";
            return false;
        }
        renderer_.Draw(app_.engine(), 0.0f);
        return renderer_.SavePng(file, error);
    }

    bool quit() const { return quit_ || engine::OsServices::quitRequested(); }

private:
    static double Smooth(double average, double sample) {
        return average <= 0.0 ? sample : average * 0.9 + sample * 0.1;
    }

    std::string Readout() const {
        char text[128];
        std::snprintf(text, sizeof text, "%.1f ms  update %.1f  draw %.1f  %d draws", frameMs_, updateMs_, drawMs_,
                      renderer_.stats().drawCalls);
        return text;
    }

    void Screenshot() {
        const std::time_t now = std::time(nullptr);
        char name[64];
        std::strftime(name, sizeof name, "zestrun-%Y%m%d-%H%M%S.png", std::localtime(&now));
        const std::filesystem::path folder = app_.dataDir() / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string error;
        if (!renderer_.SavePng(folder / name, error)) engine::LogWarning("RENDER", "screenshot failed: " + error);
    }

    Application& app_;
    engine::Window& window_;
    engine::Renderer& renderer_;
    ShareChooser chooser_;
    bool quit_ = false;
    bool showTimes_ = false;
    bool presented_ = false;
    double frameMs_ = 0.0;
    double updateMs_ = 0.0;
    double drawMs_ = 0.0;
};

// The window's own verbs, beside the console every driver shares.
void AddWindowVerbs(engine::Console& console, Application& app, WindowLoop& loop, engine::Window& window,
                    const engine::Renderer& renderer, const std::function<void()>& fixedFrame, int fps) {
    console.Add("shot", "shot FILE", [&loop](const engine::ConsoleArgs& a) {
        if (a.size() != 1) return engine::ConsoleReply::Fail("usage: shot FILE");
        std::string error;
        if (!loop.Shot(a[0], error)) return engine::ConsoleReply::Fail("shot failed: " + error);
        return engine::ConsoleReply::Ok();
    });
    // Resizing as a person drags the window's edge: the X server reports the new size on a later event pump, so
    // frames run until the drawable follows (or a second has gone, when the server would not grant the size).
    console.Add("resize", "resize W H", [&window, fixedFrame, fps](const engine::ConsoleArgs& a) {
        if (a.size() != 2) return engine::ConsoleReply::Fail("usage: resize W H");
        const int w = std::atoi(a[0].c_str()), h = std::atoi(a[1].c_str());
        if (!window.Resize(w, h)) return engine::ConsoleReply::Fail("usage: resize W H (positive points)");
        for (int i = 0; i < fps && window.windowSize() != engine::Vector2{float(w), float(h)}; ++i) fixedFrame();
        fixedFrame();  // one frame laid out and drawn at the new size
        const engine::Vector2 d = window.drawableSize();
        return engine::ConsoleReply::Value({d.x, d.y});
    });
    AddViewVerbs(console, app, renderer);
    AddIconVerb(console, app, fixedFrame);
}

// A script drives the window one fixed frame at a time, each drawn and paced to the frame rate.
int RunScript(Application& app, WindowLoop& loop, engine::Window& window, const engine::Renderer& renderer,
              const Options& options) {
    const std::function<void()> fixedFrame = [&loop, &window, fps = options.fps] {
        loop.Frame(1.0 / fps);
        window.WaitForFrame(fps);
        window.NextFrameSeconds();
    };
    ConsoleLoop console(app, fixedFrame);
    AddWindowVerbs(console.console(), app, loop, window, renderer, fixedFrame, options.fps);
    return console.RunScript(options.script, [&loop] { return loop.quit(); });
}

}  // namespace

int RunWindowed(const Options& options) {
    if (!engine::Window::DisplayAvailable()) {
        std::cerr << "zestrun: no display to open a window on (DISPLAY is not set); run zestrun --headless, or "
                     "zestrun --demo 1 to watch the bot play in the console\n";
        return 2;
    }
    // Declared in the order they go at the end: the application first, the window last. The application reads
    // its files and the player's store on a worker while the window and its context open.
    engine::Window window;
    engine::Renderer renderer;
    // Links open in the desktop's browser and shares in the window's own chooser. Made before the
    // application, so it outlives every run that sends links to it.
    engine::DesktopOs os;
    Application app(options);
    app.ReadFilesAhead();
    std::string error;
    engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.mode = options.fullscreen ? engine::WindowMode::Fullscreen : engine::WindowMode::Windowed;
    config.title = std::string(kGameName);
    config.iconPng = WindowIconPng();
    if (!window.Open(config, error)) {
        std::cerr << "zestrun: " << error << "; run zestrun --headless to play without a window\n";
        return 2;
    }
    engine::TracePhase("window and GL context");
    engine::RendererConfig look;
    look.shaderCache = options.cacheDir.value_or(engine::DefaultCacheDir(kCacheFolder));
    if (!renderer.Init(look, error)) {
        std::cerr << "zestrun: " << error << "\n";
        return 1;
    }
    engine::TracePhase("renderer: the rest of its set-up");
    app.setOsBackend(&os);
    app.setVibrationMotor(window.vibrationMotor());
    app.setDrawn(true);
    const engine::Vector2 drawable = window.drawableSize();
    app.setScreenSize({static_cast<int>(drawable.x), static_cast<int>(drawable.y)});
    if (!app.Start(error)) {
        std::cerr << "zestrun: " << error << "\n";
        return app.startExitCode();
    }
    os.setStoreWebBase(app.assets().settings.storeWebBase);
    WindowLoop loop(app, window, renderer, os);
    if (!options.script.empty()) return RunScript(app, loop, window, renderer, options);

    window.NextFrameSeconds();
    while (!loop.quit()) {
        loop.Frame(window.NextFrameSeconds());
        // A minimised window shows nothing: a few frames a second keep the game's clock going.
        window.WaitForFrame(window.minimized() ? kMinimizedFrameRate : kFrameRate);
    }
    return 0;
}

}  // namespace zestrun
