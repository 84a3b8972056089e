#include "game/player/player_control.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/system/input.h"
#include "engine/ui/graphic.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/player/event_effects.h"
#include "game/player/world_sounds.h"
#include "game/ui/toast_script.h"

namespace zestrun {
namespace {

using engine::Input;
using engine::Vector3;

constexpr engine::DelayedCall<PlayerControl> kDisableBlast{"DisableBlast", &PlayerControl::DisableBlast};

constexpr float kPressBrake = 500.0f;   // smoothnessTime per second of fixed step
constexpr float kReleaseDecay = 30.0f;  // lerp factor per second of smoothed frame, finger off
constexpr float kForwardLimit = 30.0f;  // largest forward or backward target speed of a drag
constexpr float kSidewaysBoost = 0.5f;  // the sideways target gets this much more than the others
constexpr float kPitchPerSpeed = 1.0f / 15.0f;
constexpr float kBlastSeconds = 1.5f;  // the blast effect shows this long after a crash
constexpr float kDriveOffSeconds = 5.0f;
constexpr Vector3 kDriveOffVelocity{0.0f, 0.0f, 15.0f};
constexpr Vector3 kContinuePosition{0.0f, 0.0f, -10.0f};

// `from` moved straight toward `to` by at most `maxStep`.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 delta = to - from;
    const float distance = delta.magnitude();
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

engine::ParticleSystem* ParticlesOn(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

// The car's solid colliders: switched off from a crash until a continue.
void SetSolidColliders(engine::GameObject& car, bool on) {
    for (engine::Collider* c : car.GetComponents<engine::Collider>())
        if (!c->isTrigger) c->setEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------------------
// Steering

void PlayerControl::Start() {
    const bool wired =
        ZESTRUN_ASSERT(run, "the car has no run state: wire it with WireCar (game/scene/game_scene.h)") &&
        ZESTRUN_ASSERT(
            crashed && finished,
            "the car's crashed and finished hooks are not set: wire it with WireCar (game/scene/game_scene.h)");
    if (!wired) setEnabled(false);  // a car that reports to nobody does not drive
    rb = GetComponent<engine::RigidBody>();
    MyMaterialName = "Player (Instance)";
    if (!rb) engine::LogWarning("PLAYER", "the car \"" + gameObject()->name() + "\" has no RigidBody: it cannot steer");
}

void PlayerControl::FixedUpdate() {
    if (run->isGameRunning && run->isPaused) {
        // While PAUSED shows the car stands: no drag steers it, nothing it carried moves it on.
        if (engine::RigidBody* body = rb.get()) body->setVelocity(Vector3::zero());
        return;
    }
    if (run->isGameRunning) {
        CalcPlayerMovement();
        return;
    }
    if (engine::RigidBody* body = rb.get())
        body->setVelocity(engine::Lerp(body->velocity(), Vector3::zero(), engine::Time::fixedDeltaTime()));
}

void PlayerControl::CalcPlayerMovement() {
    smoothnessTime = kPressBrake * engine::Time::fixedDeltaTime();
    engine::RigidBody* body = rb.get();
    if (!body) return;
    // Press, hold, release: the first that holds decides (a press frame is also a held frame).
    if (Input::GetMouseButtonDown() || Input::GetMouseButton()) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            if (!warnedNoCamera_)
                engine::LogWarning("PLAYER",
                                   "no main camera (an active object tagged \"MainCamera\" with a Camera): "
                                   "the drag cannot steer");
            warnedNoCamera_ = true;
            return;
        }
        if (Input::GetMouseButtonDown())
            Press(*body, *camera);
        else
            Hold(*body, *camera);
    } else if (Input::GetMouseButtonUp()) {
        if (sound) sound->SetEnginePitch(1.0f);
    } else {
        body->setVelocity(
            engine::Lerp(body->velocity(), Vector3::zero(), kReleaseDecay * engine::Time::smoothDeltaTime()));
    }
}

void PlayerControl::Press(engine::RigidBody& body, const engine::Camera& camera) {
    const engine::Ray touch = GenerateMouseRay();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(touch.origin, touch.direction, hit)) return;  // nothing under the finger

    const Vector3 car = transform().position();
    objPlane = Plane::Through(Vector3::up(), car);
    const engine::Ray ray = camera.ScreenPointToRay(Input::mousePosition());
    float distance = 0.0f;
    objPlane.Raycast(ray, distance);  // the drag point, wherever the ray meets the plane
    const Vector3 dragPoint = ray.GetPoint(distance);
    m0 = car - dragPoint;
    // Zero up to rounding: the press brings the car nearly to rest and only fixes the grab offset.
    const Vector3 target = (dragPoint + m0 - car) * thrust;
    body.setVelocity(MoveTowards(body.velocity(), target, smoothnessTime));
}

void PlayerControl::Hold(engine::RigidBody& body, const engine::Camera& camera) {
    const engine::Ray ray = camera.ScreenPointToRay(Input::mousePosition());
    float distance = 0.0f;
    if (!objPlane.Raycast(ray, distance)) return;  // parallel, behind, or no plane yet
    const Vector3 d = ray.GetPoint(distance) + m0 - transform().position();
    const Vector3 w = d * thrust * 2.0f;
    Vector3 target = w + Vector3{kSidewaysBoost * w.x, 0.0f, 0.0f};
    target.z = std::clamp(target.z, -kForwardLimit, kForwardLimit);
    const Vector3 v = MoveTowards(body.velocity(), target, smoothnessTime);
    body.setVelocity(v);
    if (sound) sound->SetEnginePitch(v.magnitude() * kPitchPerSpeed + 1.0f);
}

engine::Ray PlayerControl::GenerateMouseRay() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector2 pointer = Input::mousePosition();
    const Vector3 nearPoint = camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->nearClipPlane});
    const Vector3 farPoint = camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->farClipPlane});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

void PlayerControl::LateUpdate() {
    ShowDriving(transform().position(), run->isGameRunning && !run->isPaused);
    if (!run->isGameRunning) return;
    engine::RigidBody* body = rb.get();
    Vector3 p = transform().position();
    const auto stopSideways = [body] {
        if (body) body->setVelocity({0.0f, 0.0f, body->velocity().z});
    };
    if (p.x < MinX) {
        stopSideways();
        p.x = MinX;
    } else if (p.x > MaxX) {
        stopSideways();
        p.x = MaxX;
    }
    if (CamParent) {
        const float rigZ = CamParent->transform().position().z;
        MinZ = rigZ + minBallCamDistance;
        MaxZ = rigZ + maxBallCamDistance;
        // The near edge is tested first, so it wins if the window is ever set inside out.
        if (p.z <= MinZ)
            p.z = MinZ;
        else if (p.z >= MaxZ)
            p.z = MaxZ;
    }
    transform().setPosition(p);  // every frame, clamped or not
}

// ---------------------------------------------------------------------------
// Contacts

void PlayerControl::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* hit = collision.gameObject;
    if (!hit || !hit->CompareTag("Obstacle")) return;
    auto* renderer = hit->GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::LogWarning("PLAYER", "obstacle \"" + hit->name() +
                                         "\" has no MeshRenderer: every object tagged \"Obstacle\" needs one, "
                                         "its material tells a bump from a crash");
        return;
    }
    // The renderer's own copy: "<material> (Instance)", so "Player" obstacles match "Player (Instance)".
    const engine::MaterialRef& material = renderer->material();
    if (material && material->name == MyMaterialName) {
        PlayWorldSound(sound.get(), WorldSound::Bump);  // same colour: a bump, running or not
        ShowBump(*renderer,
                 collision.contacts.empty() ? hit->transform().position() : collision.contacts.front().point);
        return;
    }
    if (run->isGameRunning && !run->isPaused) Crash(collision);
}

void PlayerControl::Crash(const engine::Collision& collision) {
    if (sound) sound->StopMusic();
    crashed();

    engine::GameObject* blast = BlastEffect();
    engine::ParticleSystem* particles = ParticlesOn(blast);
    if (particles && particles->isPlaying()) return;
    if (vibration) vibration->vibrate();
    PlayWorldSound(sound.get(), WorldSound::Crash, 0.5f);
    if (blast) {
        if (!collision.contacts.empty()) blast->transform().setPosition(collision.contacts.front().point);
        blast->SetActive(true);
        if (particles) particles->Play();
    }
    if (engine::GameObject* marker = CrashMarker()) marker->SetActive(true);
    ShowCrash(collision.contacts.empty() ? transform().position() : collision.contacts.front().point);
    Invoke(kDisableBlast, kBlastSeconds);
    if (engine::Animator* animator = ModelAnimator()) animator->setEnabled(false);
    SetSolidColliders(*gameObject(), false);  // nothing else hits the car until a continue
}

void PlayerControl::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* volume = other.gameObject();
    if (!volume) return;
    if (volume->CompareTag("Continue")) run->ContinuePosition = volume->transform().position();
    if (volume->CompareTag("Finish") && run->isGameRunning) Finish(*volume);
}

void PlayerControl::Finish(engine::GameObject& finishVolume) {
    engine::Routine level = finished();  // the run's finish begins at once (a bonus level's banner, say)
    transform().SetParent(nullptr, engine::KeepWorld::Yes);
    StartRoutine(AfterFinishMovement());
    StartRoutine(std::move(level));  // hosted here: it lives as long as the car's behaviour
    PlayWorldSound(sound.get(), WorldSound::Finish);
    ShowFinish(finishVolume.transform().position(), MaxX - MinX);
    for (int i = 0; i < 2; ++i)
        if (engine::Transform* child = finishVolume.transform().GetChild(i))
            if (engine::ParticleSystem* particles = ParticlesOn(child->gameObject())) particles->Play();
}

engine::Routine PlayerControl::AfterFinishMovement() {
    // The run is over, so the per-step decay works against this between frames.
    float t = kDriveOffSeconds;
    do {
        if (engine::RigidBody* body = rb.get()) body->setVelocity(kDriveOffVelocity);
        co_await engine::WaitForSeconds{engine::Time::smoothDeltaTime()};
        t -= engine::Time::smoothDeltaTime();
    } while (t > 0.0f);
}

void PlayerControl::DisableBlast() {
    if (engine::GameObject* blast = BlastEffect()) blast->SetActive(false);
}

void PlayerControl::OnContinue() {
    if (!ads || !ads->isLoadedSkip) {
        if (toast) toast->showToastAnim("Reward Ad not Available!");
        if (ads) ads->LoadRewardedVideoSkipLevel();
        return;
    }
    // The car is reset before the video: closing the video without the reward leaves it reset.
    transform().setPosition(kContinuePosition);
    if (engine::ParticleSystem* particles = ParticlesOn(BlastEffect())) particles->Stop();
    if (engine::GameObject* marker = CrashMarker()) marker->SetActive(false);
    if (engine::Animator* animator = ModelAnimator()) animator->setEnabled(true);
    SetSolidColliders(*gameObject(), true);
    ads->ShowRewardedVideo("GameOver");
}

// ---------------------------------------------------------------------------
// The car's parts

engine::GameObject* PlayerControl::BlastEffect() const {
    engine::Transform* child = transform().GetChild(0);
    return child ? child->gameObject() : nullptr;
}

engine::GameObject* PlayerControl::CrashMarker() const {
    engine::Transform* child = transform().GetChild(1);
    return child ? child->gameObject() : nullptr;
}

engine::Animator* PlayerControl::ModelAnimator() const {
    const engine::Transform& car = transform();
    if (car.childCount() < 3) return nullptr;  // blast, marker, model: no model without the other two
    engine::Transform* model = car.GetChild(car.childCount() - 1);
    engine::Transform* first = model->GetChild(0);
    return first ? first->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace zestrun
