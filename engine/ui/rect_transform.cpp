#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace ui_layout {

LayoutFrame CanvasFrame(const Canvas& canvas) { return {canvas.rect(), Space{}}; }

LayoutFrame Place(const LayoutFrame& parent, const RectTransform& element, Vector2 scale) {
    // The anchors mark a point (pinned) or a rectangle (stretched) in the
    // parent; anchoredPosition places the pivot relative to the point of that
    // rectangle that sits at the pivot's fraction, so that a pinned and a
    // stretched element read their offsets the same way.
    const Rect& p = parent.rect;
    const Vector2 anchorLow{p.x + p.width * element.anchorMin.x, p.y + p.height * element.anchorMin.y};
    const Vector2 anchorHigh{p.x + p.width * element.anchorMax.x, p.y + p.height * element.anchorMax.y};
    const Vector2 span = anchorHigh - anchorLow;
    const Vector2 size = span + element.sizeDelta;
    const Vector2 pivotPoint{anchorLow.x + span.x * element.pivot.x + element.anchoredPosition.x,
                             anchorLow.y + span.y * element.pivot.y + element.anchoredPosition.y};

    LayoutFrame frame;
    frame.rect = {pivotPoint.x - size.x * element.pivot.x, pivotPoint.y - size.y * element.pivot.y, size.x, size.y};

    // An own point q lands on pivot + scale * (q - pivot) in the parent's
    // coordinates, and from there goes through the parent's space.
    const Vector2 fixedPart{pivotPoint.x - scale.x * pivotPoint.x, pivotPoint.y - scale.y * pivotPoint.y};
    frame.space.offset = parent.space.Apply(fixedPart);
    frame.space.scale = {parent.space.scale.x * scale.x, parent.space.scale.y * scale.y};
    return frame;
}

LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child) {
    if (const Canvas* canvas = child.GetComponent<Canvas>()) return CanvasFrame(*canvas);
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Vector3 scale = child.transform().localScale();
    return Place(parent, *rt, {scale.x, scale.y});
}

LayoutFrame FrameOf(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return CanvasFrame(*canvas);
    const Transform* parent = object.transform().parent();
    const LayoutFrame parentFrame = parent ? FrameOf(*parent->gameObject()) : LayoutFrame{};
    return ChildFrame(parentFrame, object);
}

Rect ToCanvas(const LayoutFrame& frame) {
    const Vector2 low = frame.space.Apply({frame.rect.x, frame.rect.y});
    Rect r{low.x, low.y, frame.rect.width * frame.space.scale.x, frame.rect.height * frame.space.scale.y};
    // A mirrored element (negative scale) still has its left edge at x.
    if (frame.space.scale.x < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (frame.space.scale.y < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace ui_layout

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect RectTransform::WorldRect() const {
    // Not attached yet (a copy being made): lay out against an empty parent.
    if (!gameObject()) return ui_layout::ToCanvas(ui_layout::Place({}, *this, {1.0f, 1.0f}));
    return ui_layout::ToCanvas(ui_layout::FrameOf(*gameObject()));
}

Rect WorldRectOf(const GameObject& object) { return ui_layout::ToCanvas(ui_layout::FrameOf(object)); }

}  // namespace engine
