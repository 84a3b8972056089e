// VirtualFinger: the arrow keys, a gamepad's d-pad and its left stick steer
// the car by moving a finger that is not there.
//
// While a run is driven and a steering input is held (Input::SteerAxis), this
// behaviour on the car puts a virtual finger down on the car's place on the
// screen and moves it, through the same pointer events a real finger sends,
// across the road (left and right) and along it (up and down). The car's
// drag model (PlayerControl) steers by it unchanged: the drag plane and the
// grab offset come from the press, the car follows the finger, the bounds
// hold it. Letting go of every input lifts the finger. While an axis is
// pushed the finger stays a steady lead ahead of the car that way, the lead
// that drives it at the tuned speed (scaled by the stick's deflection); it
// follows the car rather than running on, so a bound reached does not wind
// it up, and along the road it stays inside the forward window. On the
// other axis it rests where the car stopped, riding on with the camera as a
// finger on the glass does. A real finger on the screen wins: the
// virtual one stays off it, and gives way as soon as the pointer is taken.
//
// Its events are queued during Update and latched by the next frame, as the
// window's are.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace zestrun {

class PlayerControl;
class Popup;
class RunState;

class VirtualFinger final : public engine::Cloneable<VirtualFinger, engine::Behaviour> {
public:
    // World units per second at full deflection. A quick finger crosses the
    // road in about half a second; so does the car at these speeds.
    float acrossSpeed = 16.0f;
    float alongSpeed = 16.0f;
    engine::Handle<RunState> run;       // handed by the scene builder, as is the pause popup
    engine::Handle<Popup> pausePanel;

    void Start() override;  // checks the wiring
    void Update() override;

    bool fingerDown() const { return down_; }  // for the console and tests

private:
    bool RunIsDriven() const;  // the running flag is up and the pause popup is not open
    void Lift();
    void Press(const PlayerControl& car);
    void Move(const PlayerControl& car, engine::Vector2 axis);

    bool down_ = false;         // the virtual finger is on the screen
    bool latched_ = false;      // its press has reached a frame
    engine::Vector3 at_{};      // the finger on the drag plane: x world, y world, z from the rig
    engine::Vector2 pushed_{};  // the axis the previous move followed
};

}  // namespace zestrun
