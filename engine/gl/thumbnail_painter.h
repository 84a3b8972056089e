// ThumbnailPainter: the pictures of models the game asks for (the shop's cars), drawn offscreen (internal).
//
// Before each frame the renderer hands it every thumbnail asked for (engine/render/thumbnails.h). Each is drawn at
// twice its size into a buffer of its own, from ahead and to the model's right (a three-quarter front view fitted
// to its parts, on a transparent background), averaged down to smooth its edges and stored as a Picture. A request
// whose model is gone is skipped. The drawing itself is the renderer's: it is handed in as `DrawModel`.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class MeshRenderer;
struct ThumbnailRequest;

// Where a thumbnail is seen from: `distance` from `centre`, tilted down by `pitch` and turned by `yaw` (degrees),
// with a vertical field of view of `fieldOfView` degrees, on a square picture.
struct ThumbnailShot {
    Vector3 centre{};
    float distance = 1.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float fieldOfView = 30.0f;
};

class ThumbnailPainter final {
public:
    // Draws the model's renderers seen through the shot into the bound target (cleared, the depth test on).
    using DrawModel = std::function<void(const std::vector<MeshRenderer*>&, const ThumbnailShot&)>;

    explicit ThumbnailPainter(DrawModel draw) : draw_(std::move(draw)) {}

    void PaintRequested() const;  // every thumbnail asked for since the last frame

private:
    void Paint(const ThumbnailRequest& request, const std::vector<MeshRenderer*>& renderers) const;

    DrawModel draw_;
};

}  // namespace engine
