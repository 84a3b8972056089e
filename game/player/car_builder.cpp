#include "game/player/car_builder.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/visual_effects.h"
#include "game/player/cam_controller.h"
#include "game/player/car_look.h"
#include "game/player/crash_beat.h"
#include "game/player/object_shake.h"
#include "game/player/player_control.h"
#include "game/player/virtual_finger.h"

namespace zestrun {
namespace {

using engine::AnimProperty;
using engine::GameObject;
using engine::Vector3;

// The volume obstacles live in, relative to the rig: from 3 units behind the rig (the car is never nearer
// than 1 ahead of it) to 89 ahead (past the far end of the view), wide and tall enough that only an obstacle
// pushed off the road or fallen below it leaves through the sides or the floor.
constexpr Vector3 kVolumeCenter{0.0f, 4.0f, 43.0f};
constexpr Vector3 kVolumeSize{24.0f, 16.0f, 92.0f};

// The car's body, in car-local units: its origin sits on the road, the box just above it.
constexpr Vector3 kCarColliderCenter{0.0f, 0.5f, 0.0f};
constexpr Vector3 kCarColliderSize{1.3f, 0.8f, 2.3f};

GameObject* Shape(engine::Engine& engine, const std::string& name, engine::Transform* parent, engine::MeshKind mesh,
                  Vector3 position, Vector3 scale, const engine::MaterialRef& material) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = material;
    return o;
}

// "Play": from the menu view, high above the car, down to the driving view behind it.
std::shared_ptr<engine::AnimatorController> CameraViews() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states.push_back(engine::Merge(
        "Play",
        {engine::Move("", "", AnimProperty::LocalPosition, kMenuViewPosition, kDrivingViewPosition, kCameraMoveSeconds),
         engine::Move("", "", AnimProperty::LocalEuler, kMenuViewEuler, kDrivingViewEuler, kCameraMoveSeconds)}));
    c->triggers.push_back({"Play", "Play"});
    return c;
}

// A gentle bob of the body over its wheels, for as long as the model drives.
std::shared_ptr<engine::AnimatorController> BodyBob() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states.push_back(engine::Looping(engine::Keys("Drive", "", AnimProperty::LocalPosition,
                                                     {{0.0f, {0, 0, 0}}, {0.25f, {0, 0.04f, 0}}, {0.5f, {0, 0, 0}}})));
    c->defaultState = "Drive";
    return c;
}

GameObject* CameraRig(engine::Engine& engine) {
    GameObject* rig = engine.CreateObject("CameraRig");
    rig->AddComponent<CamController>();  // first: the shake and the car's bounds step follow the rig's step

    GameObject* camera = engine.CreateObject("Main Camera", &rig->transform());
    camera->setTag("MainCamera");
    camera->transform().setLocalPosition(kMenuViewPosition);
    camera->transform().setLocalEulerAngles(kMenuViewEuler);
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::Animator>()->controller = CameraViews();
    camera->AddComponent<ObjectShake>();

    // On its own object rather than on the camera: the camera tilts from the menu view to the driving view
    // and shakes, and a volume that turned with it would let obstacles out of its far end at the tilt.
    GameObject* volume = engine.CreateObject("CameraVolume", &rig->transform());
    volume->setTag("MainCamera");
    volume->transform().setLocalPosition(kVolumeCenter);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->size = kVolumeSize;
    box->isTrigger = true;
    auto* body = volume->AddComponent<engine::RigidBody>();
    body->isKinematic = true;
    body->setUseGravity(false);
    return rig;
}

GameObject* Blast(engine::Engine& engine, engine::Transform* car) {
    GameObject* blast = engine.CreateObject("Blast", car);
    blast->transform().setLocalPosition({0.0f, 0.6f, 0.0f});
    auto* particles = blast->AddComponent<engine::ParticleSystem>();
    // Emission and the particles' life end inside the 1.5 s the blast shows, so the whole blast is seen
    // before the car hides it.
    particles->duration = 0.3f;
    particles->lifetime = 0.6f;
    particles->rate = 150.0f;
    particles->speed = 6.0f;
    particles->size = 0.35f;
    particles->startColor = engine::Color::FromBytes(255, 140, 26);
    blast->SetActive(false);
    return blast;
}

GameObject* CrashMarker(engine::Engine& engine, engine::Transform* car) {
    const auto red = std::make_shared<engine::Material>("CrashMarker", engine::Color::FromBytes(230, 32, 32));
    GameObject* marker =
        Shape(engine, "CrashMarker", car, engine::MeshKind::Sphere, {0.0f, 1.7f, 0.0f}, {0.5f, 0.5f, 0.5f}, red);
    marker->SetActive(false);
    return marker;
}

}  // namespace

GameObject* BuildCarModel(engine::Engine& engine, engine::Transform* parent,
                          const engine::MaterialRef& playerMaterial) {
    using engine::MeshKind;
    GameObject* model = engine.CreateObject("CarModel", parent);
    GameObject* body = engine.CreateObject("Body", &model->transform());  // first child: the model's animation
    body->AddComponent<engine::Animator>()->controller = BodyBob();
    Shape(engine, "Chassis", &body->transform(), MeshKind::Box, {0.0f, 0.45f, 0.0f}, {1.2f, 0.45f, 2.2f},
          playerMaterial);
    Shape(engine, "Cabin", &body->transform(), MeshKind::Box, {0.0f, 0.85f, -0.2f}, {1.0f, 0.35f, 1.1f},
          playerMaterial);

    const auto tyre = std::make_shared<engine::Material>("Tyre", engine::Color::FromBytes(30, 30, 34));
    const struct {
        const char* name;
        Vector3 position;
    } wheels[] = {{"WheelFL", {-0.62f, 0.25f, 0.7f}},
                  {"WheelFR", {0.62f, 0.25f, 0.7f}},
                  {"WheelRL", {-0.62f, 0.25f, -0.7f}},
                  {"WheelRR", {0.62f, 0.25f, -0.7f}}};
    for (const auto& w : wheels) {
        // A cylinder stands along y: turned onto its side, across the car.
        GameObject* wheel =
            Shape(engine, w.name, &model->transform(), MeshKind::Cylinder, w.position, {0.5f, 0.2f, 0.5f}, tyre);
        wheel->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    return model;
}

CarRefs BuildCarAndRig(engine::Engine& engine, const engine::MaterialRef& playerMaterial) {
    CarRefs refs;
    refs.rig = CameraRig(engine);
    refs.camera = refs.rig->transform().Find("Main Camera")->gameObject();
    refs.cameraVolume = refs.rig->transform().Find("CameraVolume")->gameObject();

    refs.holder = engine.CreateObject("PlayerHolder");
    GameObject* car = engine.CreateObject("Player", &refs.holder->transform());
    car->setTag("Player");
    car->transform().setLocalPosition(kCarStart);
    car->AddComponent<PlayerControl>()->CamParent = refs.rig;
    car->AddComponent<VirtualFinger>();  // the keys and the gamepad steer through the same drag
    auto* body = car->AddComponent<engine::RigidBody>();
    // No gravity: the car keeps the height it was placed at (the drag pulls it back there), whether or not
    // the road under it has a collider; the locks keep contacts from yawing or tipping it.
    body->setUseGravity(false);
    body->rotationLocks = static_cast<std::uint8_t>(engine::RotationLock::All);
    auto* box = car->AddComponent<engine::BoxCollider>();
    box->center = kCarColliderCenter;
    box->size = kCarColliderSize;
    if (engine::VisualEffects::enabled()) {
        // Only seen: a window's car leans and crashes with a beat; headless nothing of them exists.
        car->AddComponent<CarLook>();
        car->AddComponent<CrashBeat>();
    }

    Blast(engine, &car->transform());
    CrashMarker(engine, &car->transform());
    BuildCarModel(engine, &car->transform(), playerMaterial);
    refs.player = car;
    return refs;
}

}  // namespace zestrun
