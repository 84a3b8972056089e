#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// Pre-order walk of an object and its children, on a copy of each child list
// so that callbacks may reparent or create objects while the walk goes on.
template <class Fn>
void Walk(GameObject& object, Fn&& fn) {
    fn(object);
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) Walk(*child->gameObject(), fn);
}

bool CreatedBefore(const GameObject* a, const GameObject* b) { return a->creationOrder() < b->creationOrder(); }

// Removes what `going` holds for from `list`, a list sorted on `key`, looking
// only from the first element whose key is `first` or more.
template <class List, class Key, class Going>
void EraseFrom(List& list, std::uint64_t first, Key key, Going going) {
    const auto from =
        std::partition_point(list.begin(), list.end(), [&](const auto& x) { return ((*x).*key)() < first; });
    list.erase(std::remove_if(from, list.end(), going), list.end());
}

bool IsLive(const Behaviour& b) {
    const GameObject* o = b.gameObject();
    return !b.destroyRequested() && !o->destroyRequested() && b.enabled() && o->activeInHierarchy();
}

}  // namespace

Engine::Engine(const ServiceLinks& services) : previous_(gCurrent), services_(services) { gCurrent = this; }

Engine::~Engine() {
    // The application ends: every object goes, survivors included, with the
    // same OnDisable / OnDestroy calls as at the end of a frame.
    for (const auto& o : objects_)
        if (!o->transform().parent()) MarkDestroyed(*o);
    FlushDestroyed();
    for (RoutineSlot& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
    if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

// ---------------------------------------------------------------------------
// The frame

void Engine::RunFrame(double realSeconds) {
    Clock& c = clock_;
    c.frameCount++;
    c.unscaledDeltaTime = realSeconds;
    c.realtimeSinceStartup += realSeconds;
    c.deltaTime = std::min(realSeconds, Clock::kMaximumDeltaTime) * c.timeScale;
    c.smoothDeltaTime = c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime + (c.deltaTime - c.smoothDeltaTime) * 0.2;
    c.time += c.deltaTime;

    inPhases_ = true;
    for (EngineSystem* s : systems_) s->BeginFrame();  // input first: every phase sees this frame's pointer
    RunPendingStarts();                                // objects made since the last frame start now
    RunFixedSteps();                                   // behaviours, physics, contacts
    RunPendingStarts();                                // objects made during the fixed steps
    ForEachLiveBehaviour(updates_, [](Behaviour& b) { b.Update(); });
    RunDelayedCalls();                                 // after Update, as the game expects
    RunRoutines();
    ForEachLiveBehaviour(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });  // after everything moved
    for (EngineSystem* s : systems_) s->Render();
    inPhases_ = false;
    FlushDestroyed();     // last but the load: nothing above sees a half-deleted object
    CarryOutSceneLoad();  // last: the new scene starts whole at the next frame
}

template <class Fn>
void Engine::ForEachLiveBehaviour(Phase& phase, Fn&& fn) {
    // Only behaviours whose Start has run, in creation order: those added
    // during the walk wait for the next frame, templates' never come. The list
    // changes only between phases (starts, FlushDestroyed), so indices hold.
    std::vector<Behaviour*>& list = phase.behaviours;
    const std::size_t count = list.size();
    bool idleFound = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *list[i];
        if (!IsLive(b)) continue;
        fn(b);
        idleFound = idleFound || (b.idle_ & phase.idle);
    }
    // The ones whose class has no such callback go, once.
    if (idleFound) std::erase_if(list, [&phase](const Behaviour* b) { return b->idle_ & phase.idle; });
}

// The behaviours found waiting last time lead the list. They can start only
// once an activation moved, or a behaviour was enabled or woken: until then
// only those that came after them are looked at (the rest would be found
// waiting again, twice a frame).
void Engine::RunPendingStarts() {
    const bool unchanged = waitingSeen_.epoch == activationEpoch_ && waitingSeen_.startable == startable_;
    const std::size_t known = unchanged ? std::min(waitingSeen_.count, pendingStart_.size()) : 0;
    if (known == pendingStart_.size()) return;
    waitingSeen_ = {known, activationEpoch_, startable_};
    std::vector<Behaviour*> waiting(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(known));
    std::vector<Behaviour*> batch(pendingStart_.begin() + static_cast<std::ptrdiff_t>(known), pendingStart_.end());
    pendingStart_.clear();
    for (Behaviour* b : batch) {
        if (b->destroyRequested() || b->gameObject()->destroyRequested()) continue;
        // A template's behaviours never start (its copies get their own): forget them.
        if (b->gameObject()->transform().root()->gameObject()->isTemplate()) continue;
        if (!IsLive(*b) || !b->awoken_) {
            waiting.push_back(b);  // disabled or inactive: starts when it first runs
            continue;
        }
        b->started_ = true;
        auto after = [](const Behaviour* x, const Behaviour* y) { return x->attachOrder() < y->attachOrder(); };
        for (Phase* phase : {&fixedUpdates_, &updates_, &lateUpdates_}) {
            std::vector<Behaviour*>& list = phase->behaviours;
            list.insert(std::upper_bound(list.begin(), list.end(), b, after), b);
        }
        b->Start();
    }
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
    waitingSeen_.count = waiting.size();  // as of the activations and wakings at the start of this pass
}

void Engine::RunFixedSteps() {
    Clock& c = clock_;
    c.fixedAccumulator += c.deltaTime;
    // At most a third of a second of steps per frame, so a slow frame cannot
    // make the next one slower still.
    const int maxSteps = static_cast<int>(Clock::kMaximumDeltaTime / c.fixedDeltaTime) + 1;
    int steps = 0;
    while (c.fixedAccumulator + 1e-9 >= c.fixedDeltaTime && c.fixedDeltaTime > 0.0) {
        if (++steps > maxSteps) {
            c.fixedAccumulator = 0.0;
            break;
        }
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        ForEachLiveBehaviour(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(static_cast<float>(c.fixedDeltaTime));
        c.inFixedStep = false;
    }
}

void Engine::RunDelayedCalls() {
    // Take out the calls that are due, earliest first. One asked in this very
    // frame waits for the next even with no delay, and so does one asked while
    // these run: a call that asks for itself again cannot loop within a frame.
    const double now = clock_.time + 1e-9;
    std::vector<Call> askedThisFrame;
    while (!calls_.empty() && calls_.front().dueTime <= now) {
        std::pop_heap(calls_.begin(), calls_.end(), DueAfter);
        (calls_.back().frame < clock_.frameCount ? dueNow_ : askedThisFrame).push_back(std::move(calls_.back()));
        calls_.pop_back();
    }
    for (Call& call : askedThisFrame) PushCall(std::move(call));

    // Each leaves dueNow_ as it runs; the ones still waiting there can be
    // cancelled by those before them.
    for (nextDue_ = 0; nextDue_ < dueNow_.size();) {
        Call call = std::move(dueNow_[nextDue_++]);
        Behaviour* owner = call.owner.get();
        if (!call.fn || !owner || owner->destroyRequested() || owner->gameObject()->destroyRequested()) continue;
        call.fn();
    }
    dueNow_.clear();
    nextDue_ = 0;
}

bool Engine::Park(RoutineSlot& slot) {
    if (slot.coroutine.done()) return false;
    auto& promise = slot.coroutine.promise();
    slot.waitKind = promise.waitKind;
    slot.frame = clock_.frameCount;
    switch (promise.waitKind) {
        case WaitKind::GameTime: slot.dueTime = clock_.time + promise.waitSeconds; break;
        case WaitKind::RealTime: slot.dueTime = clock_.realtimeSinceStartup + promise.waitSeconds; break;
        default: slot.dueTime = 0.0; break;
    }
    return true;
}

void Engine::RunRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.dead || slot.frame >= clock_.frameCount) continue;  // a wait never ends in its own frame
        if (!slot.host || slot.host->destroyRequested()) {
            slot.dead = true;  // its host was destroyed earlier in this frame: it goes with it, like a delayed call
            continue;
        }
        const bool due = slot.waitKind == WaitKind::Frame ||
                         (slot.waitKind == WaitKind::GameTime && clock_.time + 1e-9 >= slot.dueTime) ||
                         (slot.waitKind == WaitKind::RealTime && clock_.realtimeSinceStartup + 1e-9 >= slot.dueTime);
        if (!due) continue;
        Routine::Handle h = slot.coroutine;
        runningRoutine_ = &slot;
        h.resume();  // may start routines: routines_ may grow, so `slot` is re-read below
        runningRoutine_ = nullptr;
        RoutineSlot& after = routines_[i];
        if (!after.dead && !Park(after)) after.dead = true;
    }
    for (RoutineSlot& r : routines_)
        if (r.dead && r.coroutine) {
            r.coroutine.destroy();
            r.coroutine = {};
        }
    std::erase_if(routines_, [](const RoutineSlot& r) { return !r.coroutine; });
}

void Engine::FlushDestroyed() {
    if (doomed_.empty() && doomedObjects_.empty()) return;
    const std::vector<Behaviour*> leaving = CallDestructionCallbacks();
    DropDestroyedCalls(leaving);
    DeleteDestroyed(leaving);
}

// 1. Callbacks, while every object is still whole, in the order the
//    behaviours were attached. What they destroy in turn goes in this same
//    flush, after them, with callbacks of its own. Returns every behaviour
//    going, in attach order.
std::vector<Behaviour*> Engine::CallDestructionCallbacks() {
    auto attached = [](const Behaviour* x, const Behaviour* y) { return x->attachOrder() < y->attachOrder(); };
    std::vector<Behaviour*> leaving;
    for (std::size_t seen = 0;;) {
        // What was hung under a going object, or added to it, after it was
        // asked to go goes with it: nothing is left pointing at a deleted parent.
        for (std::size_t i = 0; i < doomedObjects_.size(); ++i)
            for (Transform* child : doomedObjects_[i]->transform().children())
                if (!child->gameObject()->destroyRequested_) MarkDestroyed(*child->gameObject());
        if (seen == doomed_.size()) break;
        const std::size_t first = leaving.size();
        for (; seen < doomed_.size(); ++seen)
            if (auto* b = asBehaviour_(*doomed_[seen]); b && !b->destroyCalled_) leaving.push_back(b);
        const auto round = leaving.begin() + static_cast<std::ptrdiff_t>(first);
        std::sort(round, leaving.end(), attached);
        for (auto it = round; it != leaving.end(); ++it)
            if (Behaviour* b = *it; b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
        for (std::size_t i = first; i < leaving.size(); ++i) {
            Behaviour* b = leaving[i];  // by index: OnDestroy may destroy more, but never adds here
            b->destroyCalled_ = true;
            if (b->awoken_) b->OnDestroy();
        }
    }
    std::sort(leaving.begin(), leaving.end(), attached);
    return leaving;
}

// 2. Their delayed calls and routines die with them.
void Engine::DropDestroyedCalls(const std::vector<Behaviour*>& leaving) {
    // Only a behaviour that has asked for a call can own one.
    if (std::any_of(leaving.begin(), leaving.end(), [](const Behaviour* b) { return b->askedCalls_; }) &&
        std::erase_if(calls_, [](const Call& c) { return !c.owner || c.owner->destroyRequested(); }) > 0)
        std::make_heap(calls_.begin(), calls_.end(), DueAfter);
    for (RoutineSlot& r : routines_)
        if (!r.host || r.host->destroyRequested()) r.dead = true;
    if (!runningRoutine_) {
        for (RoutineSlot& r : routines_)
            if (r.dead && r.coroutine) {
                r.coroutine.destroy();
                r.coroutine = {};
            }
        std::erase_if(routines_, [](const RoutineSlot& r) { return !r.coroutine; });
    }
}

// 3. Out of the lists, then out of memory: children before parents. The
//    lists are kept in creation or attach order, so each is looked at only
//    from the first that goes.
void Engine::DeleteDestroyed(const std::vector<Behaviour*>& leaving) {
    auto going = [](const auto& x) { return x->destroyRequested_; };
    if (!leaving.empty()) {
        const std::uint64_t first = leaving.front()->attachOrder();
        EraseFrom(behaviours_, first, &Component::attachOrder, going);
        for (Phase* phase : {&fixedUpdates_, &updates_, &lateUpdates_})
            EraseFrom(phase->behaviours, first, &Component::attachOrder, going);
        if (std::any_of(leaving.begin(), leaving.end(), [](const Behaviour* b) { return !b->started_; })) {
            std::erase_if(pendingStart_, going);
            waitingSeen_.count = 0;  // the waiting ones may have moved in the list
        }
    }

    // Systems let go of the components in scene order, object by object, as
    // the physics world's body list depends on it.
    std::vector<Component*> components;
    components.swap(doomed_);
    std::sort(components.begin(), components.end(), ComponentRegistry::Before);
    for (std::size_t i = 0; i < components.size();) {
        GameObject* owner = components[i]->gameObject();
        for (; i < components.size() && components[i]->gameObject() == owner; ++i) {
            for (EngineSystem* s : systems_) s->OnComponentRemoved(*components[i]);
            registry_.Remove(*components[i]);
        }
        if (!owner->destroyRequested_) std::erase_if(owner->components_, going);
    }

    std::vector<GameObject*> objects;
    objects.swap(doomedObjects_);
    if (objects.empty()) return;
    std::sort(objects.begin(), objects.end(), CreatedBefore);
    for (GameObject* o : objects) o->transform().Detach();
    for (GameObject* o : objects) o->transform().children_.clear();
    EraseFrom(objects_, objects.front()->creationOrder(), &GameObject::creationOrder, going);
}

void Engine::CarryOutSceneLoad() {
    if (requestedScene_.empty()) return;
    std::string name = std::move(requestedScene_);
    requestedScene_.clear();
    LoadSceneNow(std::move(name));
}

// ---------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* o = objects_.back().get();
    o->creationOrder_ = nextOrder_++;
    if (parent) o->transform().SetParent(parent, KeepWorld::No);
    return o;
}

GameObject* Engine::CreateTemplate(std::string name) {
    GameObject* o = CreateObject(std::move(name));
    o->SetTemplate(true);
    return o;
}

GameObject* Engine::CopyTree(const GameObject& source, Transform* parent, CloneMap& map,
                             std::vector<Component*>& copies) {
    GameObject* copy = CreateObject(source.name_);
    map.Add(&source, copy);
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    copy->RefreshActiveInHierarchy();
    Transform& t = copy->transform();
    t.localPosition_ = source.transform_.localPosition_;
    t.localRotation_ = source.transform_.localRotation_;
    t.localScale_ = source.transform_.localScale_;
    if (parent) t.SetParent(parent, KeepWorld::No);
    for (const auto& c : source.components_) {
        if (c->destroyRequested_) continue;
        std::unique_ptr<Component> cloned = c->Clone();
        map.Add(c.get(), cloned.get());
        copies.push_back(cloned.get());
        copy->Attach(std::move(cloned));
    }
    for (const Transform* child : source.transform_.children())
        CopyTree(*child->gameObject(), &t, map, copies);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    ++deferAwake_;  // the copy wakes up whole, not component by component
    GameObject* root = CopyTree(original, nullptr, map, copies);
    root->name_ += "(Clone)";
    root->SetTemplate(false);
    for (Component* c : copies) c->OnCloned(map);
    if (parent) root->transform().SetParent(parent, KeepWorld::No);
    --deferAwake_;
    if (deferAwake_ == 0 && root->activeInHierarchy()) Activate(*root);
    return root;
}

void Engine::MarkDestroyed(GameObject& object) {
    Walk(object, [this](GameObject& o) {
        if (!o.destroyRequested_) {
            o.destroyRequested_ = true;
            doomedObjects_.push_back(&o);
        }
        for (const auto& c : o.components_) MarkDestroyed(*c);
    });
}

void Engine::MarkDestroyed(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    doomed_.push_back(&component);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    MarkDestroyed(*object);
}

void Engine::Destroy(Component* component) {
    if (component) MarkDestroyed(*component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        LogWarning("ENGINE", "DontDestroyOnLoad works on root objects only; '" + object->name() +
                                 "' has a parent. Move it to the root first.");
        return;
    }
    object->survivesLoad_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->destroyRequested_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->destroyRequested_ && !o->transform().root()->gameObject()->template_)
            return o.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Lifecycle

void Engine::OnComponentAdded(Component& component) {
    // Added to an object already going: it goes with it, and never wakes.
    if (component.gameObject()->destroyRequested_) MarkDestroyed(component);
    registry_.Add(component);
    for (EngineSystem* s : systems_) s->OnComponentAdded(component);
    auto* b = asBehaviour_(component);
    if (!b) return;
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
    if (deferAwake_ == 0 && b->gameObject()->activeInHierarchy()) AwakeBehaviour(*b);
}

void Engine::AwakeBehaviour(Behaviour& b) {
    if (b.awoken_ || b.destroyRequested() || b.gameObject()->destroyRequested()) return;
    b.awoken_ = true;
    ++startable_;
    b.Awake();
    // Awake may have removed the object (a surviving manager's later copy).
    if (b.enabled_ && !b.enabledCalled_ && IsLive(b)) {
        b.enabledCalled_ = true;
        b.OnEnable();
    }
}

void Engine::Activate(GameObject& object) {
    Walk(object, [this](GameObject& o) {
        if (o.destroyRequested_ || !o.activeInHierarchy()) return;
        // Copy: Awake may add components to this very object.
        std::vector<Behaviour*> list;
        for (const auto& c : o.components_)
            if (auto* b = asBehaviour_(*c)) list.push_back(b);
        for (Behaviour* b : list) {
            if (o.destroyRequested_) return;  // the other components are never created
            if (!b->awoken_) {
                AwakeBehaviour(*b);
            } else if (b->enabled_ && !b->enabledCalled_ && IsLive(*b)) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        }
    });
}

void Engine::Deactivate(GameObject& object) {
    Walk(object, [this](GameObject& o) {
        for (const auto& c : o.components_)
            if (auto* b = asBehaviour_(*c)) {
                StopRoutines(*b);
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    b->OnDisable();
                }
            }
    });
}

void Engine::OnActivationChanged(GameObject& object, bool wasActiveInHierarchy) {
    const bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy || deferAwake_ > 0) return;
    if (now)
        Activate(object);
    else
        Deactivate(object);
}

void Engine::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    ++startable_;
    if (!b.awoken_ || deferAwake_ > 0) return;
    if (enabled && !b.enabledCalled_ && IsLive(b)) {
        b.enabledCalled_ = true;
        b.OnEnable();
    } else if (!enabled && b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
}

void Engine::SetApplicationPaused(bool paused) {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.awoken_ && IsLive(b)) b.OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

void Engine::LoadScene(std::string name) {
    if (!scenes_.contains(name)) {
        LogError("ENGINE", "no scene named '" + name + "' is registered; register its builder with RegisterScene first");
        return;
    }
    requestedScene_ = std::move(name);
}

bool Engine::LoadSceneNow(std::string name) {
    if (inPhases_) {
        // Rebuilding the scene under a running phase would pull the objects
        // out from under it: the load waits for the end of the frame.
        LogWarning("ENGINE", "LoadSceneNow('" + name + "') during a frame; loading at the end of the frame instead");
        LoadScene(std::move(name));
        return true;
    }
    const auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LogError("ENGINE", "no scene named '" + name + "' is registered; register its builder with RegisterScene first");
        return false;
    }
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->survivesLoad_) MarkDestroyed(*o);
    FlushDestroyed();

    activeScene_ = it->first;
    ++deferAwake_;
    it->second(*this);
    --deferAwake_;
    // Every object of the scene wakes before any Start, in creation order.
    // Survivors are walked too, for what the builder added to them or hung
    // under them; what is already awake is left as it is.
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* root : roots)
        if (root->activeInHierarchy()) Activate(*root);
    FlushDestroyed();  // copies that removed themselves while waking go now
    return true;
}

const std::string& SceneManager::activeScene() {
    static const std::string kNone;
    const Engine* engine = Engine::Current();
    return ZESTRUN_ASSERT(engine, "no engine: make an engine::Engine before asking for its scene") ? engine->activeScene()
                                                                                                  : kNone;
}
void SceneManager::LoadScene(std::string name) {
    if (Engine* engine = Engine::Current(); ZESTRUN_ASSERT(engine, "no engine: make an engine::Engine first"))
        engine->LoadScene(std::move(name));
}

// ---------------------------------------------------------------------------
// Systems and diagnostics

void Engine::AddSystem(EngineSystem* system) {
    if (!ZESTRUN_ASSERT(system, "AddSystem(nullptr): make the system before adding it")) return;
    if (!ZESTRUN_ASSERT(std::find(systems_.begin(), systems_.end(), system) == systems_.end(),
                        "a system is added once: it would run twice each frame; remove the second AddSystem"))
        return;
    systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

std::vector<PendingCallInfo> Engine::PendingCalls() const {
    std::vector<PendingCallInfo> out;
    auto add = [&out](const Call& c) {
        if (c.owner && c.fn) out.push_back({c.ownerRaw, c.name, c.dueTime});
    };
    std::for_each(calls_.begin(), calls_.end(), add);
    std::for_each(dueNow_.begin() + static_cast<std::ptrdiff_t>(nextDue_), dueNow_.end(), add);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.dueTime < b.dueTime; });
    return out;
}

// ---------------------------------------------------------------------------
// Scheduler

bool Engine::DueAfter(const Call& a, const Call& b) {
    return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.order > b.order;
}

void Engine::PushCall(Call call) {
    calls_.push_back(std::move(call));
    std::push_heap(calls_.begin(), calls_.end(), DueAfter);
}

void Engine::ScheduleCall(Behaviour& owner, std::string_view name, float delay, std::function<void()> fn) {
    owner.askedCalls_ = true;
    PushCall({Handle<Behaviour>(&owner), &owner, name, clock_.time + std::max(0.0f, delay), callsAsked_++,
              clock_.frameCount, std::move(fn)});
}

bool Engine::IsInvoking(const Behaviour& owner, std::string_view name) const {
    auto waiting = [&](const Call& c) { return c.ownerRaw == &owner && c.owner && c.fn && c.name == name; };
    return std::any_of(calls_.begin(), calls_.end(), waiting) ||
           std::any_of(dueNow_.begin() + static_cast<std::ptrdiff_t>(nextDue_), dueNow_.end(), waiting);
}

void Engine::CancelCalls(const Behaviour& owner, std::string_view name, bool all) {
    auto matches = [&](const Call& c) { return c.ownerRaw == &owner && (all || c.name == name); };
    if (std::erase_if(calls_, matches) > 0) std::make_heap(calls_.begin(), calls_.end(), DueAfter);
    // Due in this frame's delayed-call phase but not run yet: it must not run.
    for (auto it = dueNow_.begin() + static_cast<std::ptrdiff_t>(nextDue_); it != dueNow_.end(); ++it)
        if (matches(*it)) it->fn = nullptr;
}

void Engine::StartRoutine(Behaviour& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (host.destroyRequested() || !host.gameObject()->activeInHierarchy()) {
        LogWarning("ENGINE", "a routine cannot start on '" + host.gameObject()->name() +
                                 "': the object is inactive or destroyed. Activate it first.");
        h.destroy();
        return;
    }
    RoutineSlot slot{Handle<Behaviour>(&host), &host, h};
    h.resume();  // runs at once up to its first wait
    if (!Park(slot) || !slot.host || slot.host->destroyRequested() || !slot.host->gameObject()->activeInHierarchy()) {
        h.destroy();
        return;
    }
    routines_.push_back(slot);
}

void Engine::StopRoutines(const Behaviour& host) {
    for (RoutineSlot& r : routines_)
        if (r.hostRaw == &host) r.dead = true;  // destroyed after the routine phase, never while running
}

// ---------------------------------------------------------------------------
// Behaviour's entry points into the engine

void Behaviour::setEnabled(bool enabled) { gameObject()->engine().SetBehaviourEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

void Behaviour::ScheduleCall(std::string_view name, float delay, std::function<void()> fn) {
    gameObject()->engine().ScheduleCall(*this, name, delay, std::move(fn));
}

bool Behaviour::IsInvokingName(std::string_view name) const { return gameObject()->engine().IsInvoking(*this, name); }

void Behaviour::CancelInvokeName(std::string_view name) { gameObject()->engine().CancelCalls(*this, name, false); }

void Behaviour::CancelInvoke() { gameObject()->engine().CancelCalls(*this, {}, true); }

void Behaviour::StartRoutine(Routine routine) { gameObject()->engine().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopAllRoutines() { gameObject()->engine().StopRoutines(*this); }

// ---------------------------------------------------------------------------
// Shortcuts

namespace {

// The engine the shortcuts act on; a call with none is a test or a tool that forgot to make one.
Engine* Acting() {
    Engine* engine = Engine::Current();
    ZESTRUN_ASSERT(engine, "no engine: make an engine::Engine before Instantiate, Destroy or DontDestroyOnLoad");
    return engine;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Engine* engine = Acting();
    return engine ? engine->Instantiate(original, parent) : nullptr;
}
void Destroy(GameObject* object) {
    if (Engine* engine = Acting()) engine->Destroy(object);
}
void Destroy(Component* component) {
    if (Engine* engine = Acting()) engine->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (Engine* engine = Acting()) engine->DontDestroyOnLoad(object);
}

}  // namespace engine
