#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// How far content of `size` starting at `low` must move along one axis so that it covers the viewport
// [viewLow, viewLow + viewSize], or (when smaller) sits at the viewport's start edge. `startAtHigh`: the start
// edge is the high one (the top, canvas y growing upward).
float Correction(float low, float size, float viewLow, float viewSize, bool startAtHigh) {
    if (size <= viewSize) return startAtHigh ? (viewLow + viewSize) - (low + size) : viewLow - low;
    if (low > viewLow) return viewLow - low;
    if (low + size < viewLow + viewSize) return (viewLow + viewSize) - (low + size);
    return 0.0f;
}

}  // namespace

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c || !gameObject()) return;
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    const Rect view = WorldRectOf(*gameObject());
    const Rect r = c->WorldRect();
    if (horizontal) c->anchoredPosition.x += Correction(r.x, r.width, view.x, view.width, false);
    if (vertical) c->anchoredPosition.y += Correction(r.y, r.height, view.y, view.height, true);
}

Vector2 ScrollRect::offset() const {
    const RectTransform* c = content.get();
    if (!c || !gameObject()) return {};
    const Rect view = WorldRectOf(*gameObject());
    const Rect r = c->WorldRect();
    return {view.x - r.x, (r.y + r.height) - (view.y + view.height)};
}

}  // namespace engine
