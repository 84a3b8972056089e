#include "game/player/cam_controller.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace zestrun {

void CamController::Start() {
    if (!ZESTRUN_ASSERT(run, "the camera rig has no run state: wire the car with WireCar (game/scene/game_scene.h)"))
        setEnabled(false);
    if (engine::Time::timeScale() != 1.0f) engine::Time::setTimeScale(1.0f);
}

void CamController::LateUpdate() {
    const float dt = engine::Time::smoothDeltaTime();
    engine::Transform& rig = transform();
    if (run->isGameRunning) {
        // No upper clamp: the last increase may pass Speed, and the speed then stays there.
        if (CamSpeed < run->Speed) CamSpeed += dt * drag;
        rig.Translate(rig.forward() * (CamSpeed * dt));
    } else if (CamSpeed > 0.0f) {
        // Move first, then slow down: the speed may end a little below zero, where the rig stops.
        rig.Translate(rig.forward() * (CamSpeed * dt));
        CamSpeed -= dt * drag;
    }
}

}  // namespace zestrun
