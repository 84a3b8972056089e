#include "game/player/crash_beat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visual_effects.h"
#include "engine/system/accessibility.h"
#include "game/player/cam_controller.h"
#include "game/player/car_look.h"
#include "game/player/player_control.h"

namespace zestrun {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

constexpr Vector3 kModelMiddle{0.0f, 0.5f, 0.0f};  // the tumble turns the model about this, not its wheels
constexpr float kHop = 0.9f;                       // height of the throw
constexpr float kHopSeconds = 0.5f;
constexpr float kBounce = 0.15f;  // the little bounce after it lands
constexpr float kBounceSeconds = 0.22f;
constexpr float kThrow = 1.4f;       // how far back the model lands from the body
constexpr float kTurnOver = 390.0f;  // degrees over the tumble: once round, and askew at rest
constexpr float kSpin = 70.0f;       // degrees of yaw it picks up
constexpr float kRestLift = 0.18f;   // askew, the model rests a little up on its side
constexpr float kFlashBlinks = 3.0f;
constexpr float kPunch = 0.55f;         // units toward the crash
constexpr float kPunchPitch = 2.5f;     // degrees down at its deepest
constexpr float kGlideSeconds = 0.45f;  // the drawn camera's slowing to a stop over the wreck
constexpr float kMostGlide = 3.0f;      // units it may glide on

const RunState* RunOf(const engine::Component& car) {
    const auto* control = car.GetComponent<PlayerControl>();
    return control ? control->run.get() : nullptr;
}

bool Running(const engine::Component& car) {
    const RunState* run = RunOf(car);
    return run && run->isGameRunning;
}

float EaseOut(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
}

// A throw's height at `t` of a hop lasting `seconds`: a parabola from 0 to `height` and back.
float Hop(float t, float seconds, float height) {
    const float u = t / seconds;
    return u > 0.0f && u < 1.0f ? 4.0f * height * u * (1.0f - u) : 0.0f;
}

Color PaintOf(const engine::Transform& model) {
    const auto* renderer = model.gameObject()->GetComponentInChildren<engine::MeshRenderer>();
    const auto* material = renderer ? renderer->drawnMaterial().get() : nullptr;
    return material ? material->color : Color::White();
}

}  // namespace

void CrashBeat::FixedUpdate() { wasRunning_ = Running(*this); }

void CrashBeat::OnCollisionEnter(const engine::Collision& collision) {
    // The car's own contact code runs first: a contact that stopped a going run was the crash.
    engine::GameObject* hit = collision.gameObject;
    if (!wasRunning_ || Running(*this) || playing_ || !hit || !hit->CompareTag("Obstacle")) return;
    const RunState* run = RunOf(*this);
    if (!run || !run->isGameover) return;
    Begin(*hit, collision.contacts.empty() ? hit->transform().position() : collision.contacts.front().point);
}

void CrashBeat::Begin(engine::GameObject& obstacle, Vector3 point) {
    playing_ = true;
    calm_ = engine::Accessibility::reducedMotion();
    age_ = 0.0f;
    Vector3 away = transform().position() - obstacle.transform().position();
    away.y = 0.0f;
    away_ = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3{0.0f, 0.0f, -1.0f};
    const auto* control = GetComponent<PlayerControl>();
    const engine::GameObject* rig = control ? control->CamParent.get() : nullptr;
    const auto* drive = rig ? rig->GetComponent<CamController>() : nullptr;
    rigZ_ = rig ? rig->transform().position().z : 0.0f;
    rigSpeed_ = drive ? std::max(drive->camSpeed(), 0.0f) : 0.0f;
    const engine::Camera* camera = engine::Camera::main();
    camera_ = camera ? camera->gameObject() : nullptr;
    if (auto* renderer = obstacle.GetComponent<engine::MeshRenderer>()) {
        const engine::MaterialRef& own = renderer->material();  // the crash already made the copy
        obstacle_ = renderer;
        obstacleColor_ = own->color;
        obstacleGlow_ = own->glow;
    }
    // The beat has the model now: the lean it had goes, and in reduced motion it rests as it stands.
    if (engine::Transform* model = CarModelOf(transform())) model->setDrawnOffset(engine::DrawnLayer::Look, {});
    ThrowDebris(point);
}

void CrashBeat::ThrowDebris(Vector3 point) const {
    const engine::Transform* model = CarModelOf(transform());
    const Color paint = model ? PaintOf(*model) : Color::White();
    const Vector3 middle = transform().position() + kModelMiddle;
    // Chunks of the car's paint, and darker bits of its insides, from between the car and what it hit.
    engine::VisualEffects::Burst({(middle + point) * 0.5f, paint, 16, 7.0f, 0.28f, 1.1f, false});
    engine::VisualEffects::Burst({middle, Color::Lerp(paint, Color::Black(), 0.6f), 12, 5.0f, 0.18f, 0.9f, false});
}

void CrashBeat::LateUpdate() {
    if (!playing_) return;
    if (Running(*this)) {  // a continue: the run goes again from a fresh car
        End();
        return;
    }
    age_ += engine::Time::deltaTime();
    if (engine::Transform* model = CarModelOf(transform()); model && !calm_) Tumble(*model);
    Flash();
    if (engine::GameObject* camera = camera_.get()) Punch(camera->transform());
}

void CrashBeat::Tumble(engine::Transform& model) const {
    const float u = std::min(age_ / kTumbleSeconds, 1.0f);
    const float turn = kTurnOver * EaseOut(u);
    const Vector3 axis = Cross(Vector3::up(), away_);  // it tips over away from what it hit
    const Quaternion rotation =
        Quaternion::AngleAxis(kSpin * EaseOut(u), Vector3::up()) * Quaternion::AngleAxis(turn, axis);
    const float lift = Hop(age_, kHopSeconds, kHop) + Hop(age_ - kHopSeconds, kBounceSeconds, kBounce) +
                       kRestLift * EaseOut((age_ - kHopSeconds) / kBounceSeconds);
    engine::DrawnOffset look;
    look.rotation = rotation;
    // Turned about its middle: the offset puts the middle back where it was, then throws it.
    look.position = kModelMiddle - rotation * kModelMiddle + away_ * (kThrow * EaseOut(age_ / kHopSeconds)) +
                    Vector3{0.0f, lift, 0.0f};
    model.setDrawnOffset(engine::DrawnLayer::Look, look);
}

void CrashBeat::Flash() {
    engine::MeshRenderer* renderer = obstacle_.get();
    if (!renderer) return;
    if (age_ >= kFlashSeconds) {
        RestoreObstacle();
        return;
    }
    // Blinks toward white, each weaker; steady in reduced motion.
    const float fade = 1.0f - age_ / kFlashSeconds;
    const float blink = calm_ ? 0.5f : 0.5f + 0.5f * std::cos(2.0f * engine::kPi * kFlashBlinks * age_ / kFlashSeconds);
    const float k = blink * fade;
    const engine::MaterialRef& own = renderer->material();
    own->color = Color::Lerp(obstacleColor_, Color::White(), 0.65f * k);
    own->glow = std::max(obstacleGlow_, k);
}

void CrashBeat::RestoreObstacle() {
    if (engine::MeshRenderer* renderer = obstacle_.get()) {
        const engine::MaterialRef& own = renderer->material();
        own->color = obstacleColor_;
        own->glow = obstacleGlow_;
    }
    obstacle_ = nullptr;
}

void CrashBeat::Punch(engine::Transform& camera) const {
    engine::DrawnOffset look;
    // Held over the wreck: the rig coasts on; the drawn camera glides to a stop from the rig's speed.
    const engine::Transform* rig = camera.parent();
    const float travelled = rig ? rig->position().z - rigZ_ : 0.0f;
    const float glide = std::min(rigSpeed_ * kGlideSeconds, kMostGlide) * (1.0f - std::exp(-age_ / kGlideSeconds));
    look.position = {0.0f, 0.0f, std::min(glide - travelled, 0.0f)};
    if (!calm_ && age_ < kPunchSeconds) {
        // A kick toward the crash that springs back once.
        const float u = age_ / kPunchSeconds;
        const float kick = std::sin(engine::kPi * u * 1.5f) * (1.0f - u) * (1.0f - u);
        look.position += (camera.localRotation() * Vector3::forward()) * (kPunch * kick);
        look.rotation = Quaternion::AngleAxis(kPunchPitch * kick, Vector3::right());
    }
    camera.setDrawnOffset(engine::DrawnLayer::Look, look);
}

void CrashBeat::End() {
    playing_ = false;
    RestoreObstacle();
    if (engine::Transform* model = CarModelOf(transform())) model->setDrawnOffset(engine::DrawnLayer::Look, {});
    if (engine::GameObject* camera = camera_.get()) camera->transform().setDrawnOffset(engine::DrawnLayer::Look, {});
}

void CrashBeat::OnDestroy() { RestoreObstacle(); }

}  // namespace zestrun
