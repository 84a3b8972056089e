#include "game/player/object_shake.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/system/accessibility.h"

namespace zestrun {
namespace {

constexpr float kTurnJitter = 0.2f;  // share of the intensity added to each rotation component

// The transform's rotations are unit quaternions: a jittered one is scaled back to unit length.
engine::Quaternion Normalised(engine::Quaternion q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 1e-6f) return engine::Quaternion::identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

void ObjectShake::Shake() {
    if (isShakeing || engine::Accessibility::reducedMotion()) return;  // reduced motion: the camera keeps still
    if (auto* animator = GetComponent<engine::Animator>()) animator->setEnabled(false);
    isShakeing = true;
    // Relative to the parent: the camera rides on the rig, which coasts on
    // after a crash, and a shake pinned in the world would leave the camera
    // behind the rig for good (a continue would then drive off without it).
    originPosition = transform().localPosition();
    originRotation = transform().localRotation();
    temp_shake_intensity = shake_intensity;
}

void ObjectShake::LateUpdate() {
    if (!(temp_shake_intensity > 0.0f)) {
        isShakeing = false;
        return;
    }
    using engine::Random;
    const float i = temp_shake_intensity;
    transform().setLocalPosition(originPosition + Random::insideUnitSphere() * i);
    // Drawn in this order: a, b, c, d.
    const float a = Random::Range(-i, i);
    const float b = Random::Range(-i, i);
    const float c = Random::Range(-i, i);
    const float d = Random::Range(-i, i);
    transform().setLocalRotation(Normalised({originRotation.x + kTurnJitter * a, originRotation.y + kTurnJitter * b,
                                        originRotation.z + kTurnJitter * c, originRotation.w + kTurnJitter * d}));
    temp_shake_intensity = i - shake_decay;
}

}  // namespace zestrun
