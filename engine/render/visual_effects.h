// VisualEffects: short answers on screen to what happens in play.
//
// Game code asks for a burst of sparks, a floating label, a squash of a
// shape or a flash of the screen; the window draws them and forgets them.
// They are only ever seen: nothing here moves an object, touches physics,
// draws the game's random numbers or lasts beyond a second or two. Until a
// window switches the effects on (SetEnabled), every request returns at once,
// so the headless game pays nothing for them. The switch and the requests are
// the run's (its RenderQueue, render_queue.h): the application switches them
// on for each run a window draws.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

class MeshRenderer;

struct BurstRequest {
    Vector3 position{};
    Color color = Color::White();
    int count = 20;
    float speed = 4.0f;     // units per second
    float size = 0.2f;      // units
    float lifetime = 0.6f;  // seconds
    bool rise = false;      // true: sparkles that drift up; false: debris that falls
};

struct LabelRequest {
    Vector3 position{};  // where it starts, in the world; it floats up from there
    std::string text;
    Color color = Color::White();
    float seconds = 0.8f;
};

struct SquashRequest {
    const MeshRenderer* renderer = nullptr;  // only compared, never read
    float seconds = 0.25f;
};

struct FlashRequest {
    Color color = Color::White();
    float seconds = 0.2f;
};

class VisualEffects final {
public:
    static void SetEnabled(bool enabled);  // the current run's: a window draws it
    static bool enabled();

    static void Burst(const BurstRequest& burst);
    static void Label(const LabelRequest& label);
    static void Squash(const MeshRenderer* renderer, float seconds = 0.25f);
    static void Flash(Color color, float seconds = 0.2f);

    // What was asked for since the last call, for the window (the lists are emptied).
    struct Pending {
        std::vector<BurstRequest> bursts;
        std::vector<LabelRequest> labels;
        std::vector<SquashRequest> squashes;
        std::vector<FlashRequest> flashes;
    };
    static void TakePending(Pending& out);
};

}  // namespace engine
