// Engine: the scene, the frame loop, the clock and the scheduler.
//
// One Engine runs one application: it owns every object, runs the frame in
// the phase order documented in behaviour.h, carries out destruction and
// scene loads at the end of the frame, and runs delayed calls and timed
// routines. The platform (window or headless driver) calls RunFrame() with
// the real duration of each frame; physics and rendering plug in as
// EngineSystems. Exactly one Engine is current at a time; the free functions
// at the bottom (Instantiate, Destroy, ...) and Time act on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/class_cast.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/motion_book.h"
#include "engine/core/service_links.h"
#include "engine/core/time.h"

namespace engine {

// A subsystem that takes part in the frame (input, physics, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}              // read input
    virtual void FixedStep(float seconds) {}  // step the world, deliver contacts
    virtual void Render() {}                  // draw the frame
    virtual void OnComponentAdded(Component&) {}
    virtual void OnComponentRemoved(Component&) {}  // just before it is deleted
};

using SceneBuilder = std::function<void(Engine&)>;

// A delayed call waiting to run, for diagnostics.
struct PendingCallInfo {
    const Behaviour* owner = nullptr;
    std::string_view name;
    double dueTime = 0.0;
};

class Engine final {
public:
    // `services`: the application's services, which outlive the engine (objects use them as they go).
    explicit Engine(const ServiceLinks& services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();                                   // the engine most recently made and not yet gone
    const ServiceLinks& services() const { return services_; }  // what the facades reach (service_links.h)

    // One frame of `realSeconds` of real time, in the documented phase order.
    void RunFrame(double realSeconds);

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateTemplate(std::string name);  // never active; made to be copied
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame (or of the scene load).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);  // a root object survives scene loads

    // Lookups over live objects, in creation order. By type they are served
    // from the component registry, not a walk over the scene.
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        return FindObjectOfType<T>([](const T&) { return true; });
    }
    // The first T of an active object for which `accept` holds.
    template <class T, class Accept>
    T* FindObjectOfType(Accept&& accept) const {
        for (Component* c : registry_.ActiveOf<T>(objects_, activationEpoch_))
            if (IsFound(*c))
                if (T* t = As<T>(c); accept(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : registry_.ActiveOf<T>(objects_, activationEpoch_))
            if (IsFound(*c)) found.push_back(As<T>(c));
        return found;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Rises whenever an object becomes active or inactive in the hierarchy:
    // who keeps what depends on activation looks again only when it moved.
    std::uint64_t activationEpoch() const { return activationEpoch_; }

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    void LoadScene(std::string name);     // carried out at the end of the frame
    bool LoadSceneNow(std::string name);  // at start-up; during a frame it waits for the frame's end
    const std::string& activeScene() const { return activeScene_; }

    // Clock.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Where the window draws what moves between physics steps (motion_book.h): drawing state, so a window
    // holding the engine read-only may prepare it.
    MotionBook& motion() const { return motion_; }

    // The application goes to the background (true) or comes back (false).
    void SetApplicationPaused(bool paused);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The first added system that is a T (the run's audio or focus), or null: what
    // AudioSystem::Current() and the like answer, so no system keeps a process-wide pointer to itself.
    template <class T>
    T* FindSystem() const {
        for (EngineSystem* s : systems_)
            if (T* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    std::vector<PendingCallInfo> PendingCalls() const;
    std::size_t RunningRoutines() const { return routines_.size(); }

private:
    friend class GameObject;
    friend class Behaviour;

    // A registry member as what it was listed for.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component
    }
    // What a walk over the live objects would find: on an active object, neither about to go.
    static bool IsFound(const Component& c) {
        const GameObject* o = c.gameObject();
        return !c.destroyRequested() && !o->destroyRequested_ && o->activeInHierarchy();
    }

    struct Call {
        Handle<Behaviour> owner;
        const Behaviour* ownerRaw = nullptr;
        std::string_view name;
        double dueTime = 0.0;
        std::uint64_t order = 0;   // calls due at the same time run in the order asked
        std::int64_t frame = 0;    // scheduled in this frame: runs in a later one
        std::function<void()> fn;  // empty once cancelled while waiting in dueNow_
    };
    struct RoutineSlot {
        Handle<Behaviour> host;
        const Behaviour* hostRaw = nullptr;
        Routine::Handle coroutine{};
        WaitKind waitKind = WaitKind::None;
        double dueTime = 0.0;
        std::int64_t frame = 0;
        bool dead = false;
    };

    // Frame phases.
    void RunPendingStarts();
    void RunFixedSteps();
    // The behaviours one per-frame callback is called on.
    struct Phase {
        std::vector<Behaviour*> behaviours;
        std::uint8_t idle = 0;  // the Behaviour::idle_ bit of its callback
    };
    template <class Fn>
    void ForEachLiveBehaviour(Phase& phase, Fn&& fn);
    void RunDelayedCalls();
    void RunRoutines();
    void FlushDestroyed();
    void CarryOutSceneLoad();

    // Lifecycle plumbing.
    void OnComponentAdded(Component& component);
    void OnActivationChanged(GameObject& object, bool wasActiveInHierarchy);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void AwakeBehaviour(Behaviour& b);
    void SetBehaviourEnabled(Behaviour& b, bool enabled);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    std::vector<Behaviour*> CallDestructionCallbacks();
    void DropDestroyedCalls(const std::vector<Behaviour*>& leaving);
    void DeleteDestroyed(const std::vector<Behaviour*>& leaving);
    GameObject* CopyTree(const GameObject& source, Transform* parent, CloneMap& map, std::vector<Component*>& copies);

    // Scheduler plumbing.
    static bool DueAfter(const Call& a, const Call& b);  // heap order of calls_: the earliest on top
    void PushCall(Call call);
    void ScheduleCall(Behaviour& owner, std::string_view name, float delay, std::function<void()> fn);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;
    void CancelCalls(const Behaviour& owner, std::string_view name, bool all);
    void StartRoutine(Behaviour& host, Routine routine);
    void StopRoutines(const Behaviour& host);
    bool Park(RoutineSlot& slot);  // records the routine's new wait; false when it is over

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    mutable ComponentRegistry registry_;                // filled as types are first looked up
    ClassCast<Behaviour> asBehaviour_;                  // which components are behaviours, by class
    std::uint64_t activationEpoch_ = 0;
    std::uint64_t nextOrder_ = 1;         // creation order of objects, attach order of components
    std::vector<Behaviour*> behaviours_;  // creation order
    std::vector<Behaviour*> pendingStart_;
    std::uint64_t startable_ = 0;  // moves when a behaviour is enabled or woken: a waiting one may start
    // The first `count` of pendingStart_ were found waiting at this activation epoch and `startable_`.
    struct WaitingSeen {
        std::size_t count = 0;
        std::uint64_t epoch = 0;
        std::uint64_t startable = 0;
    } waitingSeen_;
    // Those whose Start has run, in creation order, for each per-frame callback: the frame's phases walk these.
    // One whose class leaves that callback as it is leaves its list at the first call.
    Phase fixedUpdates_{{}, Behaviour::kIdleFixedUpdate};
    Phase updates_{{}, Behaviour::kIdleUpdate};
    Phase lateUpdates_{{}, Behaviour::kIdleLateUpdate};
    std::vector<Call> calls_;          // a heap on (dueTime, order), so a frame looks only at the calls due
    std::vector<Call> dueNow_;         // the calls of this frame's delayed-call phase
    std::size_t nextDue_ = 0;          // dueNow_ from here on has not run yet
    std::uint64_t callsAsked_ = 0;
    std::vector<RoutineSlot> routines_;
    std::vector<EngineSystem*> systems_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string requestedScene_;
    Clock clock_;
    mutable MotionBook motion_;
    bool inPhases_ = false;  // a frame's phases are running
    int deferAwake_ = 0;     // > 0 while a scene or a copy is being put together
    // Asked to go at the end of the frame, each once, in the order asked:
    // destruction touches these and what holds them, never the whole scene.
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomed_;
    const RoutineSlot* runningRoutine_ = nullptr;
    Engine* previous_ = nullptr;
    ServiceLinks services_;
};

// The current engine's part of the run's services (service_links.h), or null with no engine or no such part:
//   PlayedSounds* sounds = CurrentPart(&ServiceLinks::sounds);
template <class Part>
Part* CurrentPart(Part* ServiceLinks::*part) {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().*part : nullptr;
}

// Shortcuts on the current engine.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

struct SceneManager {
    static void LoadScene(std::string name);
    static const std::string& activeScene();
};

}  // namespace engine
