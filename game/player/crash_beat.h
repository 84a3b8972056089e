// CrashBeat: the moment of a crash, as the player sees it.
//
// Drawing only, within the crash's own timings (the run stops, the blast,
// the game-over card all come when the rules say): this behaviour on the
// car hears the contact that ended the run and plays, for the window,
//   - the model tumbling: thrown up and back from what it hit, turning over
//     once and coming to rest askew (the model's drawn offset; the body and
//     its collider stay where the rules leave them);
//   - debris in the car's colour (engine/render/visual_effects.h);
//   - the obstacle that ended the run flashing (its own material copy glows
//     and blinks toward white, then is put back as it was);
//   - the camera punching toward the crash, then easing to a stop over the
//     wreck while the rig coasts on, so the wreck stays in view behind the
//     card (the camera's drawn offset; the camera itself follows the rig),
//     whose backdrop (kBackdrop) lets it show through.
// Reduced motion (engine::Accessibility) leaves out the tumble and the
// punch, as it leaves out the shake, and the obstacle glows without
// blinking. A continue (the run going again) ends it all. It draws none of
// the game's random numbers, and only a window's scene has one
// (car_builder.h): headless nothing of it exists.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace zestrun {

class CrashBeat final : public engine::Cloneable<CrashBeat, engine::Behaviour> {
public:
    static constexpr float kTumbleSeconds = 0.9f;
    static constexpr float kFlashSeconds = 0.75f;
    static constexpr float kPunchSeconds = 0.4f;
    // The game-over card's backdrop: light enough that the wreck shows through, dark enough that the card reads.
    static constexpr engine::Color kBackdrop = engine::Color::FromBytes(10, 12, 24, 110);

    void FixedUpdate() override;  // notes whether the run was going before this step's contacts
    void OnCollisionEnter(const engine::Collision& collision) override;
    void LateUpdate() override;  // plays the beat, after the rig's step and the car's
    void OnDestroy() override;   // the obstacle gets its own look back

    bool playing() const { return playing_; }
    float age() const { return age_; }  // seconds since the crash

private:
    void Begin(engine::GameObject& obstacle, engine::Vector3 point);
    void End();
    void Tumble(engine::Transform& model) const;
    void Flash();
    void Punch(engine::Transform& camera) const;
    void ThrowDebris(engine::Vector3 point) const;
    void RestoreObstacle();

    bool wasRunning_ = false;  // the run was going at the start of the step
    bool playing_ = false;
    bool calm_ = false;  // reduced motion was on at the crash
    float age_ = 0.0f;
    engine::Vector3 away_{};  // from the obstacle toward the car, level, unit length
    float rigZ_ = 0.0f;       // the rig's z at the crash
    float rigSpeed_ = 0.0f;   // and its speed
    engine::Handle<engine::MeshRenderer> obstacle_;
    engine::Color obstacleColor_;  // its look before the flash
    float obstacleGlow_ = 0.0f;
    engine::Handle<engine::GameObject> camera_;
};

}  // namespace zestrun
