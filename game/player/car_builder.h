// The scene's camera rig and the player's car, built from primitives.
//
// BuildCarAndRig makes, in this order (the order is the behaviours' order
// within a frame, and it matters: the rig steps before the camera shake and
// before the car is held in the window of the rig's new place):
//   "CameraRig"        CamController; moves along world +z.
//     "Main Camera"    tagged "MainCamera": Camera, an Animator whose trigger
//                      "Play" moves it from the menu view to the driving
//                      view, ObjectShake.
//     "CameraVolume"   tagged "MainCamera" too: the trigger volume the
//                      obstacles live in, from a little behind the car to
//                      well ahead (a BoxCollider trigger on a kinematic body).
//   "PlayerHolder"     the car's parent during play (detached at the finish).
//     "Player"         tagged "Player": PlayerControl (CamParent = the rig),
//                      a dynamic RigidBody without gravity that never turns,
//                      a solid BoxCollider, and in a window (where the
//                      visual effects are on) CarLook and CrashBeat, which
//                      only change what is drawn; children in the order the car's
//                      code reads them:
//       "Blast"        ParticleSystem, inactive until a crash.
//       "CrashMarker"  a red marker above the car, inactive until a crash.
//       "CarModel"     the model (last child; the shop replaces it), whose
//                      first child "Body" carries the model's Animator.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace zestrun {

struct CarRefs {
    engine::GameObject* rig = nullptr;           // "CameraRig": camController of GameManager, CamParent of the car
    engine::GameObject* camera = nullptr;        // "Main Camera"
    engine::GameObject* cameraVolume = nullptr;  // "CameraVolume": where obstacles live
    engine::GameObject* holder = nullptr;        // "PlayerHolder"
    engine::GameObject* player = nullptr;        // "Player": the car
};

// Placement of the rig and the car at scene start, and the camera's two views (rig-local).
inline constexpr engine::Vector3 kCarStart{0.0f, 0.0f, 5.0f};
inline constexpr engine::Vector3 kMenuViewPosition{0.0f, 14.0f, -6.0f};
inline constexpr engine::Vector3 kMenuViewEuler{55.0f, 0.0f, 0.0f};
inline constexpr engine::Vector3 kDrivingViewPosition{0.0f, 13.0f, -9.0f};
inline constexpr engine::Vector3 kDrivingViewEuler{29.0f, 0.0f, 0.0f};
inline constexpr float kCameraMoveSeconds = 0.8f;

// The rig with its camera and volume, and the car in its holder, drawn with `playerMaterial` ("Player").
CarRefs BuildCarAndRig(engine::Engine& engine, const engine::MaterialRef& playerMaterial);

// A placeholder car model under `parent` (null: a root object): "CarModel" with the animated "Body" first.
// The shop can fill its model templates with it.
engine::GameObject* BuildCarModel(engine::Engine& engine, engine::Transform* parent,
                                  const engine::MaterialRef& playerMaterial);

}  // namespace zestrun
