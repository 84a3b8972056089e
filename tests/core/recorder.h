// Shared by the engine core tests: a behaviour that writes every callback it
// receives to a log as "Name.Callback", with optional hooks to act from
// inside a callback, and a fixture that gives each test an engine of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/quiet_log.h"

namespace coretest {

using CallLog = std::vector<std::string>;

class Recorder;
using RecorderHook = std::function<void(Recorder&)>;

// What a Recorder does inside its callbacks, besides writing them down.
// Passed at construction because Awake may run inside AddComponent.
struct RecorderHooks {
    RecorderHook awake{};
    RecorderHook start{};
    RecorderHook fixedUpdate{};
    RecorderHook update{};
    RecorderHook lateUpdate{};
    RecorderHook disable{};
    RecorderHook destroy{};
    RecorderHook ping{};
};

class Recorder final : public engine::Cloneable<Recorder, engine::Behaviour> {
public:
    using Hook = RecorderHook;
    using Hooks = RecorderHooks;

    Recorder(std::string name, CallLog* log, Hooks hooks = {})
        : name_(std::move(name)), log_(log), hooks_(std::move(hooks)) {}

    void Awake() override { Note("Awake", hooks_.awake); }
    void OnEnable() override { Note("OnEnable", {}); }
    void Start() override { Note("Start", hooks_.start); }
    void FixedUpdate() override { Note("FixedUpdate", hooks_.fixedUpdate); }
    void Update() override { Note("Update", hooks_.update); }
    void LateUpdate() override { Note("LateUpdate", hooks_.lateUpdate); }
    void OnDisable() override { Note("OnDisable", hooks_.disable); }
    void OnDestroy() override { Note("OnDestroy", hooks_.destroy); }

    // Targets of delayed calls.
    void Ping() { Note("Ping", hooks_.ping); }
    void Pong() { Note("Pong", {}); }

    // Writes "<label>.<step>" once per resumption, then ends. It touches only
    // its own arguments, never this behaviour, so another object may host it
    // and keep it running after this behaviour is gone.
    engine::Routine Beats(CallLog* log, std::string label, int count) {
        for (int i = 0; i < count; ++i) {
            log->push_back(label + "." + std::to_string(i));
            co_await engine::NextFrame{};
        }
        log->push_back(label + ".end");
    }

    const std::string& name() const { return name_; }
    void Note(std::string_view what) { log_->push_back(name_ + "." + std::string(what)); }

private:
    void Note(std::string_view what, const Hook& hook) {
        Note(what);
        if (hook) hook(*this);
    }

    std::string name_;
    CallLog* log_ = nullptr;
    Hooks hooks_;
};

inline constexpr engine::DelayedCall<Recorder> kPing{"Ping", &Recorder::Ping};
inline constexpr engine::DelayedCall<Recorder> kPong{"Pong", &Recorder::Pong};

// The entries of `log` whose callback (the part after the first '.') is one of `callbacks`.
inline CallLog Only(const CallLog& log, std::initializer_list<std::string_view> callbacks) {
    CallLog kept;
    for (const std::string& entry : log) {
        const std::string_view callback = std::string_view(entry).substr(entry.find('.') + 1);
        for (const std::string_view c : callbacks)
            if (callback == c) kept.push_back(entry);
    }
    return kept;
}

class CoreTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
    }

    // The log so far, emptied so that the next check sees only what follows.
    CallLog Take() { return std::exchange(log, {}); }
    // The same without FixedUpdate, for checks of the other phases: whether a
    // 60 Hz frame holds a fixed step depends on the frames before it.
    CallLog TakeFrameCalls() {
        CallLog kept;
        for (std::string& entry : Take())
            if (!entry.ends_with(".FixedUpdate")) kept.push_back(std::move(entry));
        return kept;
    }

    // An object carrying one Recorder named after it.
    Recorder* Spawn(std::string name, engine::Transform* parent = nullptr, Recorder::Hooks hooks = {}) {
        engine::GameObject* object = engine.CreateObject(name, parent);
        return object->AddComponent<Recorder>(std::move(name), &log, std::move(hooks));
    }

    bool LoggedContaining(std::string_view text) {
        for (const std::string& line : engine::TakeLogLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    CallLog log;            // before the engine: its teardown still writes here
    engine::Engine engine;  // one per test; the current engine while it lives
    testing_support::QuietLog quiet_;
};

// Keeps an EngineSystem registered for one scope, so a failed assertion
// cannot leave the engine holding a dangling system.
class ScopedSystem {
public:
    ScopedSystem(engine::Engine& e, engine::EngineSystem& s) : engine_(e), system_(s) { engine_.AddSystem(&system_); }
    ~ScopedSystem() { engine_.RemoveSystem(&system_); }
    ScopedSystem(const ScopedSystem&) = delete;
    ScopedSystem& operator=(const ScopedSystem&) = delete;

private:
    engine::Engine& engine_;
    engine::EngineSystem& system_;
};

// Writes the frame phases that systems take part in.
class SystemProbe final : public engine::EngineSystem {
public:
    explicit SystemProbe(CallLog* log) : log_(log) {}
    void BeginFrame() override { log_->push_back("System.BeginFrame"); }
    void FixedStep(float) override { log_->push_back("System.FixedStep"); }
    void Render() override { log_->push_back("System.Render"); }

private:
    CallLog* log_ = nullptr;
};

}  // namespace coretest
