// RunState: where the level attempt of this scene stands.
//
// One per load of "GameScene", on the "GameManager" object. The run (game/flow/game_run.h) writes it; the car, the
// camera rig, the finger, the road builder and the shop read it, each handed it by the scene builder.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace zestrun {

class RunState final : public engine::Cloneable<RunState> {
public:
    float Speed = 10.0f;                 // forward speed of the level; the road builder may overwrite it at scene start
    bool isGameRunning = false;          // the car steers and moves, the rig drives, the finish counts
    bool isPaused = false;               // the PAUSED popup shows: nothing drives until ContinueAfterPause
    bool isGameover = false;             // the car crashed in this scene; never cleared
    engine::Vector3 ContinuePosition{};  // the last continue point passed; only z is used
    int previousCoins = 0;               // the balance when the bonus coin counter opened
};

}  // namespace zestrun
