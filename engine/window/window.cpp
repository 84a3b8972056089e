/*
 * Opens the SDL window with its GL context, then serves the frame loop with events, buffer swaps
 * and timing. Open comes first: it starts SDL's subsystems, makes the window, creates a context,
 * loads the GL functions, and only then sets the screen size and starts the frame clock.
 * PumpEvents turns SDL events into calls on the input system and the engine, using the pointer
 * state in Impl to follow a mouse drag and a single finger. NextFrameSeconds and WaitForFrame
 * share lastCounter, so the wait is measured from the latest NextFrameSeconds call.
 */
#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/start_trace.h"
#include "engine/gl/gl_api.h"
#include "engine/render/picture_decode.h"
#include "engine/render/screen.h"
#include "engine/system/input.h"
#include "engine/system/vibration.h"
#include "engine/window/gamepad.h"
#include "engine/window/pointer_map.h"

namespace engine {

// Holding the SDL members here keeps SDL's types out of window.h, which only declares this struct.
struct Window::Impl {
    Gamepad gamepad;       // also the vibration motor
    bool rumbles = false;  // the game controllers opened: the gamepad is the motor
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Uint64 lastCounter = 0;
    // Meaningful only while fingerDown is true; the initial 0 does not stand for "no finger".
    SDL_FingerID finger = 0;  // the finger that is the primary pointer
    bool fingerDown = false;
    bool mouseDown = false;
};

namespace {

constexpr int kMaxIconSide = 1024;

// The window's icon from its PNG bytes. A picture that does not decode leaves the desktop's own icon, with a
// warning: the window opens all the same.
void SetIcon(SDL_Window* window, std::string_view png) {
    if (png.empty()) return;
    DecodedPicture icon;
    std::string error;
    if (!DecodePicture(png, kMaxIconSide, icon, error)) {
        LogWarning("WINDOW", "the window's icon does not decode (" + error + "); the desktop's own shows instead");
        return;
    }
    // The surface borrows the pixels of `icon` instead of copying them, so `icon` must outlive it.
    // The pitch is four bytes per pixel: an icon 64 pixels wide has rows of 256 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LogWarning("WINDOW", std::string("the window's icon was refused: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// Returns false and leaves `key` untouched for a key the game does not read. The system's Back key
// counts as Escape, and both Enter keys give the same engine key.
bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_a:
            key = Key::A;
            return true;
        case SDLK_q:
            key = Key::Q;
            return true;
        case SDLK_F3:
            key = Key::F3;
            return true;
        case SDLK_F12:
            key = Key::F12;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        default:
            return false;
    }
}

// Tries one context profile; the window must have been made with SDL_WINDOW_OPENGL.
SDL_GLContext TryContext(SDL_Window* window, int profile, int major, int minor) {
    // SDL reads these attributes while creating the context, so they are set first. They stay set
    // afterwards, and a second try has to overwrite all three. A null result means failure, with
    // the reason in SDL_GetError.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(window);
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

// Releases in the reverse order of making: the controller before its subsystem, the context before
// its window, and the window before SDL's video. The gamepad is closed by hand because Impl is
// destroyed only after this body, when the controller subsystem has already been shut down; the
// gamepad's own destructor then finds a null handle and does nothing.
Window::~Window() {
    impl_->gamepad.Close();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Not null as soon as the controller subsystem has started, even with no controller connected;
// Vibrate then does nothing. The pointer leads into impl_, so it must not be used after the window
// is gone.
VibrationBackend* Window::vibrationMotor() { return impl_->rumbles ? &impl_->gamepad : nullptr; }

bool Window::Resize(int width, int height) {
    // True says that the request was made, not that the window already has the new size.
    if (!impl_->window || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(impl_->window, width, height);
    return true;
}

// Only looks at the environment and does not try to connect, so Open can still fail after a true
// result.
bool Window::DisplayAvailable() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// On failure `error` holds the reason, and whatever was already made stays in impl_ for the
// destructor to release.
bool Window::Open(const WindowConfig& config, std::string& error) {
    // A phone-like pointer: touches are the primary pointer, and the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Asks an X11 window manager to keep compositing on while this window is shown.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    TracePhase("window: SDL's video");
    // Game controllers are optional: without them a vibration is only counted.
    impl_->rumbles = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    TracePhase("window: game controllers");
    // These describe the framebuffer and must be set before SDL_CreateWindow, which picks the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = config.width, height = config.height;
    if (config.mode == WindowMode::Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the display's own size and place: without a window manager nothing resizes a window made
        // smaller, and the game would draw its first size into a corner of the screen.
        SDL_Rect display{};
        // If the bounds of the first display cannot be read, the configured size and the centred
        // position stand, still with the fullscreen flag.
        if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
            x = display.x;
            y = display.y;
            width = display.w;
            height = display.h;
        }
    }
    impl_->window = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
    if (!impl_->window) {
        error = std::string("the window could not be made: ") + SDL_GetError();
        return false;
    }
    TracePhase("window: made");
    SetIcon(impl_->window, config.iconPng);
    TracePhase("window: its icon");
    // ZESTRUN_GL=core goes straight to the desktop context: how the fallback is tried on a machine that has both.
    const char* wanted = std::getenv("ZESTRUN_GL");
    const bool coreOnly = wanted && std::string_view(wanted) == "core";
    // The context stays null both when ES is skipped and when it fails, so the same fallback below
    // serves both cases.
    if (!coreOnly) impl_->context = TryContext(impl_->window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    // Recorded before the fallback runs: afterwards a context that is not null would no longer
    // tell ES from desktop GL.
    gl::isEs = impl_->context != nullptr;
    if (!impl_->context) {
        if (!coreOnly)
            LogWarning("WINDOW", std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + "); trying GL 3.3 core");
        impl_->context = TryContext(impl_->window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    }
    if (!impl_->context) {
        error = std::string("no OpenGL ES 3.0 or GL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    std::string missing;
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    if (!gl::LoadFunctions(missing)) {
        error = "the GL context lacks " + missing;
        return false;
    }
    // Asks for swaps in step with the display's refresh. The result is not checked, so a driver
    // that refuses does not stop the window from opening.
    SDL_GL_SetSwapInterval(1);
    // glGetString may return null, and a std::string must not be built from null, hence the "?"
    // fallbacks.
    const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
    glDescription_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    Log("WINDOW", "opened " + std::to_string(width) + " x " + std::to_string(height) + " (" +
                      SDL_GetCurrentVideoDriver() + "), " + glDescription_);
    // Gives Screen its size for the first frame, without waiting for a resize event to arrive.
    FollowDrawableSize();
    // Starts the frame clock last, so the time spent opening is not counted in the first frame.
    impl_->lastCounter = SDL_GetPerformanceCounter();
    return true;
}

Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    // Without a window both sizes come back as 0 x 0.
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::windowSize() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::FollowDrawableSize() {
    const Vector2 size = drawableSize();
    // A drawable smaller than one pixel is ignored, so Screen keeps its last usable size.
    if (size.x >= 1.0f && size.y >= 1.0f) Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

WindowEvents Window::PumpEvents(InputSystem* input, Engine* engine) {
    WindowEvents out;
    SDL_Event e;
    // The sizes are read again for each event, so a resize handled earlier in the same pump
    // already counts. With a window 540 points wide and a drawable of 1080 pixels, x = 100 becomes
    // 200, and x = 540 is held at 1079.
    auto mouse = [this](int x, int y) {
        return WindowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, windowSize(), drawableSize());
    };
    auto touch = [this](float x, float y) { return TouchToScreen({x, y}, drawableSize()); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                impl_->gamepad.Handle(e, input);
                break;
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        FollowDrawableSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        SetPaused(engine, true);
                        break;
                    // Losing focus pauses the game but leaves minimized_ alone, since the window
                    // may still be visible.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetPaused(engine, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        minimized_ = false;
                        FollowDrawableSize();
                        SetPaused(engine, false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        out.quit = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                // Holding a key makes the system repeat the key-down event; dropping the repeats
                // queues one press per real press.
                if (e.key.repeat) break;
                Key key{};
                if (!KeyOf(e.key.keysym.sym, key)) break;
                // Shift+Tab becomes its own key, so the press and the hold below are both recorded
                // as BackTab.
                if (key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) key = Key::BackTab;
                if (key == Key::F12) out.screenshot = true;
                if (key == Key::F3) out.frameTimes = true;
                if (input) {
                    input->QueueKey(key);
                    input->SetKeyHeld(key, true);
                }
                break;
            }
            case SDL_KEYUP: {
                Key key{};
                if (!KeyOf(e.key.keysym.sym, key) || !input) break;
                input->SetKeyHeld(key, false);
                // Shift may be let go before Tab, so the release cannot tell which of the two was
                // held; clearing both keeps BackTab from sticking.
                if (key == Key::Tab) input->SetKeyHeld(Key::BackTab, false);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are dropped, because the finger
                // cases below already handle those touches.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                impl_->mouseDown = true;
                if (input) input->QueuePointerDown(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                impl_->mouseDown = false;
                if (input) input->QueuePointerUp(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Only a drag moves the pointer: a mouse resting over the window must not pull
                // the finger of the keys or the gamepad away while they steer.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                if (input) input->QueuePointerMove(mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (impl_->fingerDown) break;  // later fingers do not steer
                impl_->fingerDown = true;
                // This id decides which motion and release events count. If a second finger lands
                // while the first steers, it is ignored, and it does not take over when the first
                // lifts; the next new touch does.
                impl_->finger = e.tfinger.fingerId;
                if (input) input->QueuePointerDown(touch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger && input)
                    input->QueuePointerMove(touch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!impl_->fingerDown || e.tfinger.fingerId != impl_->finger) break;
                impl_->fingerDown = false;
                if (input) input->QueuePointerUp(touch(e.tfinger.x, e.tfinger.y));
                break;
            default:
                break;
        }
    }
    return out;
}

void Window::SetPaused(Engine* engine, bool paused) {
    // Only changes reach the game: a window gaining focus at start-up is not a return from the background.
    if (paused == paused_) return;
    paused_ = paused;
    Log("WINDOW", paused ? "in the background: the game pauses" : "back in front: the game resumes");
    if (engine) engine->SetApplicationPaused(paused);
}

void Window::Present() {
    if (!impl_->window) return;
    SDL_GL_SwapWindow(impl_->window);
    if (!presented_) {
        presented_ = true;
        Log("WINDOW",
            "first frame presented " + std::to_string(SDL_GetTicks()) + " ms after the window system started");
    }
}

double Window::NextFrameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - impl_->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    // After a stall of 3 seconds the caller gets 0.25. lastCounter has already moved to now, so
    // the remaining 2.75 seconds are dropped, not carried into the next frame.
    return std::min(seconds, 0.25);
}

bool Window::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    LogWarning("WINDOW", std::string("the clipboard refused the text: ") + SDL_GetError());
    return false;
}

double Window::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Window::WaitForFrame(int fps) const {
    // Reads lastCounter without moving it, so waiting does not shorten the next NextFrameSeconds.
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastCounter) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    // At 60 fps with 10 ms used, about 6.67 ms are left and the delay is cut to 6 ms, so rounding
    // does not add to the frame. An fps of 0 or less counts as 1, which avoids dividing by zero.
    const double left = 1.0 / std::max(fps, 1) - elapsed;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

}  // namespace engine
