// Behaviour: a component with game logic, called by the engine.
//
// The engine calls a behaviour only while it is enabled and its object is
// active in the hierarchy (Awake and OnDestroy excepted). Within one frame
// the calls come in this order, the same in the window and headless:
//
//   Awake          once, when the object is first active: at scene build
//                  (all objects of the scene before any Start), or at once
//                  for an object created or activated later.
//   OnEnable       after Awake, and whenever it becomes enabled and active.
//   Start          once, before its first FixedUpdate or Update.
//   -- each frame --
//   input          the platform reads the pointer and keys.
//   FixedUpdate    zero or more fixed steps of Time::fixedDeltaTime game
//                  seconds; each step: every FixedUpdate, then the physics
//                  step, then OnCollisionEnter / OnTriggerEnter / Exit.
//   Update         once per frame.
//   delayed calls  Invoke()d methods whose game-time delay is over, then
//   and routines   timed routines whose wait is over.
//   LateUpdate     after everything has moved (the car is clamped here).
//   render         the camera draws the scene (nothing headless).
//   destruction    objects and components Destroy()ed this frame go:
//                  OnDisable, then OnDestroy, then their handles read null.
//   scene load     a LoadScene() requested this frame is carried out.
//
//   OnDisable      whenever it stops being enabled and active.
//   OnApplicationPause(true/false)  when the application goes to the
//                  background and comes back.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/contact.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour;

// A method that can be called later by name. Declare each one once, beside
// the behaviour that owns it:
//     constexpr engine::DelayedCall<GameManager> kStartGame{"StartGame", &GameManager::StartGame};
//     Invoke(kStartGame, 0.6f);
template <class T>
struct DelayedCall {
    std::string_view name;
    void (T::*method)();
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy keeps the enabled flag, none of the run state.
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle callbacks, in the order given above. The three of every frame
    // are called only on the behaviours whose class has its own: these
    // versions note that it has none, and the engine stops calling them on
    // it (an override never calls them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}

    // Delayed calls in game time; they die with this behaviour.
    template <class T>
    void Invoke(const DelayedCall<T>& call, float delaySeconds) {
        T* self = static_cast<T*>(this);
        auto method = call.method;
        ScheduleCall(call.name, delaySeconds, [self, method] { (self->*method)(); });
    }
    template <class T>
    bool IsInvoking(const DelayedCall<T>& call) const {
        return IsInvokingName(call.name);
    }
    template <class T>
    void CancelInvoke(const DelayedCall<T>& call) {
        CancelInvokeName(call.name);
    }
    void CancelInvoke();  // every delayed call of this behaviour

    // Runs `routine` hosted by this behaviour: it lives as long as this
    // behaviour, whichever object the routine's code belongs to.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class Engine;
    void ScheduleCall(std::string_view name, float delay, std::function<void()> fn);
    bool IsInvokingName(std::string_view name) const;
    void CancelInvokeName(std::string_view name);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran last, not OnDisable
    bool destroyCalled_ = false;  // its destruction callbacks are over
    bool askedCalls_ = false;     // has scheduled a delayed call: its going looks at the waiting calls
    static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t idle_ = 0;  // the per-frame callbacks its class leaves as they are, as found at their first call
};

}  // namespace engine
