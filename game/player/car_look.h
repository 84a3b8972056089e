// CarLook: the car's model leans into the drag.
//
// Drawing only: every frame (after the car's bounds step) this behaviour on
// the car reads the body's velocity and turns the model (the car's last
// child), never the body, through its drawn offset
// (Transform::setDrawnOffset, DrawnLayer::Look): it yaws toward its
// sideways motion, rolls away from it as a sprung body would, turns its
// front wheels into the move, and squashes a little when it bumps a block.
// The body, its collider and every rule stay as they are; rules and the
// console read the model's pose itself, which does not move. The look
// follows the velocity through a short spring, so the 50 steps a second of
// the body do not show as steps. While the crash beat plays (crash_beat.h)
// the model is the beat's. Only a window's scene has one (car_builder.h).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace zestrun {

class CarLook final : public engine::Cloneable<CarLook, engine::Behaviour> {
public:
    static constexpr float kYawPerSpeed = 1.4f;    // degrees of heading per unit per second sideways
    static constexpr float kMostYaw = 22.0f;       // degrees
    static constexpr float kRollPerSpeed = 0.45f;  // degrees of lean per unit per second sideways
    static constexpr float kMostRoll = 7.0f;
    static constexpr float kSteerPerSpeed = 2.2f;  // the front wheels' extra turn
    static constexpr float kMostSteer = 30.0f;
    static constexpr float kSquash = 0.14f;  // a bump's squash: height lost at its deepest

    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;  // a bumped block squashes the model

    float yaw() const { return yaw_; }  // degrees, for tests
    float roll() const { return roll_; }
    float squash() const { return squash_; }

private:
    void Follow(float sideways, float dt);
    void Show(engine::Transform& model) const;

    float yaw_ = 0.0f;      // degrees about the car's up
    float roll_ = 0.0f;     // degrees about the car's forward
    float yawRate_ = 0.0f;  // the springs' velocities
    float rollRate_ = 0.0f;
    float squash_ = 0.0f;  // 0 none, 1 the deepest
    float squashRate_ = 0.0f;
};

// The model of `car`: its last child (behind the blast and the crash marker), or null.
engine::Transform* CarModelOf(const engine::Transform& car);

}  // namespace zestrun
