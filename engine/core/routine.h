// Timed routines: C++20 coroutines that the engine resumes between frames.
//
//     engine::Routine GameManager::LoadLevel(float seconds) {
//         co_await engine::WaitForSecondsRealtime{seconds};
//         engine::SceneManager::LoadScene("GameScene");
//     }
//     StartRoutine(LoadLevel(0.5f));
//
// A routine runs at once up to its first wait; after that the engine resumes
// it in the frame's routine phase (after every Update) once its wait is over.
// Game-time waits follow the time scale (and never end while it is 0);
// real-time waits do not. A routine dies with the behaviour that hosts it:
// when that behaviour is destroyed or its object leaves the active hierarchy.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds = 0.0f;  // game time
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;  // real time, unaffected by the time scale
};
struct NextFrame {};

enum class WaitKind { None, GameTime, RealTime, Frame };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0.0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w) { return Wait(WaitKind::GameTime, w.seconds); }
        std::suspend_always await_transform(WaitForSecondsRealtime w) { return Wait(WaitKind::RealTime, w.seconds); }
        std::suspend_always await_transform(NextFrame) { return Wait(WaitKind::Frame, 0.0); }

    private:
        std::suspend_always Wait(WaitKind kind, double seconds) {
            waitKind = kind;
            waitSeconds = seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to whoever will run it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

}  // namespace engine
