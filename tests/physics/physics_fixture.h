// Shared by the physics tests: an engine with a physics world attached,
// stepped one fixed step per frame, builders for the usual shapes, and a
// behaviour that writes down every contact and trigger callback it gets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "tests/support/quiet_log.h"

namespace physicstest {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::RigidBody;
using engine::Vector3;

using CallLog = std::vector<std::string>;

// Writes "<object>.<Callback>:<other object>" for every contact callback.
class Probe final : public engine::Cloneable<Probe, engine::Behaviour> {
public:
    using CollisionHook = std::function<void(Probe&, const Collision&)>;
    using TriggerHook = std::function<void(Probe&, Collider&)>;

    explicit Probe(CallLog* log) : log_(log) {}

    void OnCollisionEnter(const Collision& c) override {
        Note("Collision", *c.gameObject);
        collisions.push_back(c);
        if (onCollision) onCollision(*this, c);
    }
    void OnTriggerEnter(Collider& other) override {
        Note("Enter", *other.gameObject());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override { Note("Exit", *other.gameObject()); }

    std::vector<Collision> collisions;
    CollisionHook onCollision;
    TriggerHook onEnter;

private:
    void Note(const char* what, const GameObject& other) {
        log_->push_back(gameObject()->name() + "." + what + ":" + other.name());
    }
    CallLog* log_ = nullptr;
};

// Runs a hook in Update: for changes made after the frame's fixed steps.
class OnUpdate final : public engine::Cloneable<OnUpdate, engine::Behaviour> {
public:
    explicit OnUpdate(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override {
        if (fn_) std::exchange(fn_, nullptr)();
    }

private:
    std::function<void()> fn_;
};

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance) {
    if (engine::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

inline constexpr float kStep = 0.02f;  // one fixed step per frame

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.clock().fixedDeltaTime = kStep;
        world.Attach(engine);
    }

    // Frames of one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
    }

    GameObject* Object(const std::string& name, Vector3 position, engine::Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->transform().setPosition(position);
        return o;
    }
    BoxCollider* AddBox(GameObject* o, Vector3 size = Vector3::one(), bool trigger = false) {
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    // A static box: the road, a wall, a trigger volume.
    GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject* o = Object(name, position);
        AddBox(o, size, trigger);
        return o;
    }
    // A unit box with a dynamic body.
    RigidBody* BodyBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one()) {
        GameObject* o = Object(name, position);
        AddBox(o, size);
        return o->AddComponent<RigidBody>();
    }
    // The road the other tests stand things on: its top face is at y = 0.
    GameObject* Road() { return StaticBox("Road", {0, -0.5f, 0}, {20, 1, 20}); }

    Probe* ProbeOn(GameObject* o) { return o->AddComponent<Probe>(&log); }

    // The log so far, emptied.
    CallLog Take() { return std::exchange(log, {}); }

    CallLog log;                 // before the engine: its teardown may still write here
    engine::PhysicsWorld world;  // before the engine: the engine calls it as it ends
    engine::Engine engine;
    testing_support::QuietLog quiet_;
};

}  // namespace physicstest
