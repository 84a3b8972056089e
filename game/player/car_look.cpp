#include "game/player/car_look.h"

#include <algorithm>
#include <string_view>

#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "game/player/crash_beat.h"

namespace zestrun {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The lean follows the velocity like a sprung body over its wheels: quick, and settling without a wobble.
constexpr float kLeanStiffness = 260.0f;  // per second squared
constexpr float kLeanDamping = 30.0f;     // per second
// The squash rings once, briefly, like a tyre taking a knock.
constexpr float kSquashStiffness = 900.0f;
constexpr float kSquashDamping = 22.0f;
constexpr float kSquashKick = 12.0f;  // the spring's speed at the knock, squash units per second

// One step of a damped spring of `value` toward `target`.
void Spring(float& value, float& rate, float target, float stiffness, float damping, float dt) {
    rate += ((target - value) * stiffness - rate * damping) * dt;
    value += rate * dt;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The front wheels turn: every "Wheel..." ahead of the model's middle, on the model or in its "Wheels".
void SteerWheels(engine::Transform& model, float degrees) {
    engine::Transform* holder = model.Find("Wheels");
    engine::Transform& wheels = holder ? *holder : model;
    engine::DrawnOffset steer;
    steer.rotation = Quaternion::AngleAxis(degrees, Vector3::up());
    for (engine::Transform* wheel : wheels.children())
        if (StartsWith(wheel->gameObject()->name(), "Wheel") && wheel->localPosition().z > 0.0f)
            wheel->setDrawnOffset(engine::DrawnLayer::Look, steer);
}

}  // namespace

engine::Transform* CarModelOf(const engine::Transform& car) {
    if (car.childCount() < 3) return nullptr;  // blast, marker, model: no model without the other two
    return car.GetChild(car.childCount() - 1);
}

void CarLook::LateUpdate() {
    engine::Transform* model = CarModelOf(transform());
    const CrashBeat* beat = GetComponent<CrashBeat>();
    if (!model || (beat && beat->playing())) {
        yaw_ = roll_ = yawRate_ = rollRate_ = squash_ = squashRate_ = 0.0f;
        return;
    }
    const auto* body = GetComponent<engine::RigidBody>();
    const float dt = std::min(engine::Time::deltaTime(), 0.05f);
    if (dt <= 0.0f) return;  // paused: the look holds
    Follow(body ? body->velocity().x : 0.0f, dt);
    Show(*model);
}

void CarLook::Follow(float sideways, float dt) {
    const float yawTarget = std::clamp(sideways * kYawPerSpeed, -kMostYaw, kMostYaw);
    const float rollTarget = std::clamp(sideways * kRollPerSpeed, -kMostRoll, kMostRoll);
    Spring(yaw_, yawRate_, yawTarget, kLeanStiffness, kLeanDamping, dt);
    Spring(roll_, rollRate_, rollTarget, kLeanStiffness, kLeanDamping, dt);
    Spring(squash_, squashRate_, 0.0f, kSquashStiffness, kSquashDamping, dt);
}

void CarLook::Show(engine::Transform& model) const {
    engine::DrawnOffset look;
    // Heading first, then the lean about the car's own forward axis. Rolling with the top away from the move
    // (positive z tips the top toward -x) is the body's sway on its springs.
    look.rotation = Quaternion::AngleAxis(yaw_, Vector3::up()) * Quaternion::AngleAxis(roll_, Vector3::forward());
    const float s = std::clamp(squash_, -1.0f, 1.0f) * kSquash;
    look.scale = {1.0f + s * 0.5f, 1.0f - s, 1.0f + s * 0.5f};
    model.setDrawnOffset(engine::DrawnLayer::Look, look);
    SteerWheels(model, std::clamp(yaw_ / kYawPerSpeed * kSteerPerSpeed, -kMostSteer, kMostSteer));
}

void CarLook::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Obstacle")) squashRate_ += kSquashKick;
}

}  // namespace zestrun
