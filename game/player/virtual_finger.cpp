#include "game/player/virtual_finger.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/system/input.h"
#include "engine/render/camera.h"
#include "game/ui/popup.h"
#include "game/player/player_control.h"
#include "game/state/run_state.h"

namespace zestrun {
namespace {

using engine::Input;
using engine::Vector3;

float RigZ(const PlayerControl& car) { return car.CamParent ? car.CamParent->transform().position().z : 0.0f; }

engine::Vector2 ScreenOf(const engine::Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

void VirtualFinger::Start() {
    if (!ZESTRUN_ASSERT(run, "the finger has no run state: wire the car with WireCar (game/scene/game_scene.h)"))
        setEnabled(false);
}

bool VirtualFinger::RunIsDriven() const {
    if (!run->isGameRunning) return false;
    return !(pausePanel && pausePanel->gameObject() && Popup::IsOpen(*pausePanel->gameObject()));
}

void VirtualFinger::Update() {
    engine::InputSystem* input = engine::InputSystem::current();
    const auto* car = GetComponent<PlayerControl>();
    const engine::Vector2 axis = Input::SteerAxis();
    const bool steering = axis.x != 0.0f || axis.y != 0.0f;
    if (!input || !car || !engine::Camera::main() || !RunIsDriven() || !steering) {
        Lift();
        return;
    }
    const Input::PointerState pointer = Input::RawPointer();
    if (down_ && latched_ && !pointer.held) down_ = false;  // a real finger took the pointer and let go
    // The press must reach a physics step where the finger went down: the
    // grab offset is taken there, and a frame may have no step.
    if (down_ && !latched_) latched_ = pointer.held && !input->pointerDownForFixedStep();
    if (!down_) {
        if (pointer.held || input->queuedPointerEvents() > 0) return;  // a real finger is on the screen
        Press(*car);
        return;
    }
    if (latched_) Move(*car, axis);
}

void VirtualFinger::Lift() {
    if (!down_) return;
    down_ = false;
    if (engine::InputSystem* input = engine::InputSystem::current()) input->QueuePointerUp(Input::mousePosition());
}

void VirtualFinger::Press(const PlayerControl& car) {
    // On the car itself: the touch ray meets its collider, and the grab offset comes out as nothing.
    const Vector3 p = car.transform().position();
    at_ = {p.x, p.y, p.z - RigZ(car)};
    engine::InputSystem::current()->QueuePointerDown(ScreenOf(*engine::Camera::main(), p));
    down_ = true;
    latched_ = false;
    pushed_ = {};
}

void VirtualFinger::Move(const PlayerControl& car, engine::Vector2 axis) {
    // While an axis is pushed the finger is held a steady lead ahead of the
    // car: the drag's gain is 3 across and 2 along, so a lead of S / 3 and
    // S / 2 drives the car at S from its first step, as a quick finger does.
    // Across, the finger may reach past the road's side, as a finger may: the
    // car meets the side at speed and the bound holds it there. Along, it
    // stays inside the forward window (on the screen, in front of the camera),
    // so the car slows to a stop at the window's edges. When an axis is let go
    // the finger stops on the car that way, and rests there on the glass (in
    // the rig's frame).
    const Vector3 p = car.transform().position();
    const float rigZ = RigZ(car);
    if (axis.x != 0.0f)
        at_.x = p.x + axis.x * acrossSpeed / 3.0f;
    else if (pushed_.x != 0.0f)
        at_.x = p.x;
    if (axis.y != 0.0f)
        at_.z = std::clamp(p.z - rigZ + axis.y * alongSpeed / 2.0f, car.minBallCamDistance, car.maxBallCamDistance);
    else if (pushed_.y != 0.0f)
        at_.z = p.z - rigZ;
    pushed_ = axis;
    engine::InputSystem::current()->QueuePointerMove(ScreenOf(*engine::Camera::main(), {at_.x, at_.y, rigZ + at_.z}));
}

}  // namespace zestrun
