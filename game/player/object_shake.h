// ObjectShake: the main camera's shake after a crash.
//
// Shake() takes the camera's placement on its parent (the rig) as the origin, so
// the camera rides on with the coasting rig, and switches off the camera's own
// Animator (for good: the driving view is not played again
// in this scene). Every frame of a shake (LateUpdate: after the Animators of
// Update and after the camera rig's step, so nothing overwrites it before
// the frame is drawn) the camera is put at the origin plus a random point of
// the ball of the current intensity, turned by a jittered rotation, and the
// intensity drops by `shake_decay`: per frame, not per second, so the
// defaults shake for 150 frames. The camera is not put back afterwards.
// With reduced motion on (engine::Accessibility) there is no shake at all.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace zestrun {

class ObjectShake final : public engine::Cloneable<ObjectShake, engine::Behaviour> {
private:
    engine::Vector3 originPosition{};               // position on the parent (the rig) at the start of the shake
    engine::Quaternion originRotation{0, 0, 0, 0};  // rotation on the parent at the start of the shake, as four components

public:
    float shake_decay = 0.002f;    // taken off the current intensity every frame
    float shake_intensity = 0.3f;  // intensity at the start of a shake (world units of jitter)

private:
    float temp_shake_intensity = 0.0f;  // current intensity; the shake runs while it is above 0
    bool isShakeing = false;            // a shake is in progress; further requests are ignored

public:
    void Shake();                // starts a shake unless one is running
    void LateUpdate() override;  // the shake step

    bool shaking() const { return isShakeing; }                // for the console and tests
    float intensity() const { return temp_shake_intensity; }   // the current intensity
    engine::Vector3 origin() const { return originPosition; }  // the local position it shakes about
    engine::Quaternion originTurn() const { return originRotation; }
};

}  // namespace zestrun
