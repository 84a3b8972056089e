// ObstacleScript: an obstacle on the road.
//
// Hit by the car or by another obstacle, it gets gravity (a floating
// obstacle falls once touched) and stops its parent's animation (a moving
// group freezes when one of its members is hit); the push itself is the
// physics world's. It is removed once it leaves the main camera's volume.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/physics/rigid_body.h"

namespace zestrun {

class ObstacleScript final : public engine::Cloneable<ObstacleScript, engine::Behaviour> {
public:
    engine::Handle<engine::RigidBody> rb;  // taken from the obstacle's object when it is created

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace zestrun
