// MotionBook: where the window draws what the physics world moves.
//
// Physics steps at a fixed rate (50 a second) while frames come at 60, 120
// or 144: a body drawn at its last step would stand still in some frames
// and leap in others. The physics world notes here, after each step, the
// bodies that step moved, from where to where; before it draws, the window
// asks for the share of a step that has passed since (Prepare), and each
// noted body gets a drawn offset (Transform::drawnOffset, DrawnLayer::Motion)
// that puts it between its last two steps' poses. Whatever the game moved
// itself after the step (the car held inside the camera's window, a
// teleport) is drawn where it is: only what the step itself moved, axis by
// axis, is taken back. The transforms keep their physics poses, so rules
// and the console see those.
//
// Only the bodies of the last step are listed: a body that rests or sleeps
// drops out at the next step with its offset cleared, so the cost follows
// what moves, not the scene. Nothing is noted until a window first
// prepares a frame: headless runs keep no list.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace engine {

class GameObject;

class MotionBook final {
public:
    struct Pose {
        Vector3 position{};
        Quaternion rotation{};
    };

    // Someone draws this engine's frames: the physics world notes its steps.
    bool wanted() const { return wanted_; }
    // The physics world, at the start of each step's write-back: the bodies of the step before drop out.
    void BeginStep();
    // The physics world, for each body the step moved: its world pose before and after the step.
    void NoteStep(GameObject& body, const Pose& before, const Pose& after);
    // The window, before it draws a frame: the noted bodies' offsets for the clock's place between steps.
    void Prepare(const Clock& clock);
    std::size_t moving() const { return entries_.size(); }  // bodies the last step moved

private:
    struct Entry {
        Handle<GameObject> body;
        Pose before;
        Pose after;
    };
    static void Clear(GameObject& body);

    std::vector<Entry> entries_;
    bool wanted_ = false;
};

}  // namespace engine
