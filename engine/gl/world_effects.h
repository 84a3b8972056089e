// WorldEffects: the window's side of VisualEffects (internal).
//
// Takes the requests of each frame and plays them out: sparks and debris as
// particles of their own (with their own random numbers, never the game's),
// floating labels projected to the screen, a short squash of a renderer's
// drawn shape (its transform is left alone) and a flash over the world.
#pragma once

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/gl/gl_program.h"
#include "engine/render/color.h"
#include "engine/render/visual_effects.h"

namespace engine {

class MeshRenderer;

class WorldEffects final {
public:
    struct Spark {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 0.5f;
        float size = 0.2f;
        float gravity = 6.0f;
        Color color;
    };
    struct ScreenLabel {  // for the painter: top-left pixels
        float x = 0.0f;
        float y = 0.0f;
        std::string text;
        float pixels = 20.0f;
        Color color;
    };

    // Takes the new requests and ages everything by `dt` seconds (0: a redraw of the same moment).
    void Update(float dt);
    // The sparks as billboards: centre and size, then colour, eight floats each.
    void AppendSparks(std::vector<float>& out) const;
    // The drawn scale factor of a renderer being squashed; (1, 1, 1) for every other.
    Vector3 SquashOf(const MeshRenderer* renderer) const;
    bool anySquash() const { return !squashes_.empty(); }
    // Labels placed on a screen of `width` x `height` pixels through `viewProjection`.
    std::vector<ScreenLabel> Labels(const gl::Mat4& viewProjection, int width, int height) const;
    Color flash() const;  // the flash's colour now; alpha 0 when none

private:
    struct Label {
        LabelRequest request;
        float age = 0.0f;
    };
    struct Squash {
        float age = 0.0f;
        float seconds = 0.25f;
    };

    std::vector<Spark> sparks_;
    std::vector<Label> labels_;
    std::unordered_map<const MeshRenderer*, Squash> squashes_;
    FlashRequest flash_{Color{0, 0, 0, 0}, 0.0f};
    float flashAge_ = 0.0f;
    VisualEffects::Pending pending_;
    std::mt19937 random_{977u};
};

}  // namespace engine
