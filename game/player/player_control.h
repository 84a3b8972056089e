// PlayerControl: the player's car.
//
// Steering. The car has no drive of its own. Every physics step of a run the
// one-finger drag sets the body's velocity (CalcPlayerMovement): a press fixes
// the drag plane through the car and the grab offset, a hold pulls the car
// toward the finger plus that offset; with the finger off, the velocity dies
// away. After every frame's updates of a run (LateUpdate; the scene makes the
// rig before the car, so this sees the rig's new place) the car is held
// between the road's sides and inside a forward window ahead of the camera
// rig: the window's near edge is what carries the car along.
//
// Contacts. An obstacle drawn with the car's own material is only bumped; any
// other one ends a run with a crash. Continue points record where a continued
// run resumes; the finish hands the level to the run through the `finished`
// hook (whose routine this behaviour hosts) and sends the car driving off; a
// crash reports through `crashed`. The scene builder sets both hooks.
//
// The car object, as this code reads it: tagged "Player", a RigidBody and a
// solid collider on the object itself; child 0 the blast effect (a
// ParticleSystem, inactive while driving), child 1 the crash marker, the last
// child the car model (replaced by the shop), whose first child carries the
// model's Animator. The children are looked up when used, never kept, because
// the shop swaps the model.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/player/plane.h"
#include "game/state/run_state.h"

namespace engine {
class Animator;
}  // namespace engine

namespace zestrun {

class FacebookAds;
class SoundManager;
class ToastScript;
class VibrationManager;

class PlayerControl final : public engine::Cloneable<PlayerControl, engine::Behaviour> {
public:
    engine::Handle<engine::GameObject> CamParent;      // the camera rig; the forward window follows its z
    std::string MyMaterialName = "Player (Instance)";  // obstacles drawn with this material copy are only bumped
    Plane objPlane{};                                  // the drag plane, set at each press whose touch ray hit
    engine::Vector3 m0{};                              // grab offset: car position minus the drag point at the press
    float thrust = 1.0f;                               // gain from drag distance to target velocity
    engine::Handle<engine::RigidBody> rb;              // the car's body, taken from the car object at Start
    float MaxX = 4.5f;                                 // right limit of the car's world x
    float MinX = -4.5f;                                // left limit of the car's world x
    float minBallCamDistance = 1.0f;                   // near edge of the forward window, from the rig's z
    float maxBallCamDistance = 22.0f;                  // far edge of the forward window, from the rig's z
    float MaxZ = 0.0f;                                 // far edge in world z, recomputed after each frame of a run
    float MinZ = 0.0f;                                 // near edge in world z, recomputed after each frame of a run
    float smoothnessTime = 0.0f;                       // most the velocity may change in one steering step

    // Handed by the scene builder.
    engine::Handle<RunState> run;                // the run's flags, and where a continue resumes
    engine::Handle<ToastScript> toast;           // says when the continue video is not there
    engine::Handle<FacebookAds> ads;             // shows the continue video
    engine::Handle<SoundManager> sound;          // the engine's pitch, the road's effects
    engine::Handle<VibrationManager> vibration;  // the crash's vibration
    std::function<void()> crashed;               // the run is lost: the game-over screen, the count-down
    std::function<engine::Routine()> finished;   // the level is done: the routine this behaviour hosts

    // Engine callbacks.
    void Start() override;
    void FixedUpdate() override;  // steering while running, else the velocity dies away
    void LateUpdate() override;   // the bounds step, while running
    void OnCollisionEnter(const engine::Collision& collision) override;  // bump or crash
    void OnTriggerEnter(engine::Collider& other) override;               // continue points, then the finish

    void CalcPlayerMovement();              // one steering step
    engine::Ray GenerateMouseRay() const;   // the touch ray under the pointer, near clip to far clip
    void DisableBlast();                    // hides the blast effect; only as the delayed call "DisableBlast"
    void OnContinue();                      // the game-over screen's continue control
    engine::Routine AfterFinishMovement();  // the drive-off after the finish

private:
    void Press(engine::RigidBody& body, const engine::Camera& camera);
    void Hold(engine::RigidBody& body, const engine::Camera& camera);
    void Crash(const engine::Collision& collision);
    void Finish(engine::GameObject& finishVolume);

    // The car object's parts, by their place among its children (null when missing).
    engine::GameObject* BlastEffect() const;
    engine::GameObject* CrashMarker() const;
    engine::Animator* ModelAnimator() const;  // the Animator on the car model's first child

    bool warnedNoCamera_ = false;  // the missing main camera has been logged once
};

}  // namespace zestrun
