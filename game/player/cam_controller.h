// CamController: the camera rig's forward drive.
//
// While a run goes on, the rig accelerates at `drag` toward the level's speed
// (`Speed` of the game controller) and moves along its own forward axis, which
// the scene points along world +z; when the run stops, it coasts to rest at
// the same rate. The step runs after every frame's updates (LateUpdate). The
// game controller switches this behaviour off around a pause: disabled, the
// rig neither moves nor changes speed, and it resumes at the same speed. At
// scene start the engine's time scale is put back to 1.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/state/run_state.h"

namespace zestrun {

class CamController final : public engine::Cloneable<CamController, engine::Behaviour> {
private:
    float CamSpeed = 0.0f;  // current forward speed of the rig, units per second

public:
    float drag = 1.0f;  // units per second per second: how fast CamSpeed rises to the level speed and falls to rest
    engine::Handle<RunState> run;  // whether the rig drives, and the level's speed; handed by the scene builder

    void Start() override;       // time scale back to 1
    void LateUpdate() override;  // the rig step

    float camSpeed() const { return CamSpeed; }  // for the console and tests
};

}  // namespace zestrun
