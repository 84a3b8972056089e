#include "game/player/cam_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace zestrun {

void CamController::Start() {
    if (engine::Time::timeScale() != 1.0f) engine::Time::setTimeScale(1.0f);
}

void CamController::LateUpdate() {
    const RunState* state = run.get();
    const float dt = engine::Time::smoothDeltaTime();
    engine::Transform& rig = transform();
    if (state && state->isGameRunning) {
        // No upper clamp: the last increase may pass Speed, and the speed then stays there.
        if (CamSpeed < state->Speed) CamSpeed += dt * drag;
        rig.Translate(rig.forward() * (CamSpeed * dt));
    } else if (CamSpeed > 0.0f) {
        // Move first, then slow down: the speed may end a little below zero, where the rig stops.
        rig.Translate(rig.forward() * (CamSpeed * dt));
        CamSpeed -= dt * drag;
    }
}

}  // namespace zestrun
