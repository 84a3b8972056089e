// ScrollRect: a viewport whose content the pointer drags.
//
// Put it on a UI element (the viewport) and point `content` at a child whose
// rectangle holds the items. A finger that goes down inside the viewport and
// moves further than kDragStartPixels drags the content along the allowed
// axes (UiInput does it), and the press no longer clicks the control it
// started on, as on a phone. The content never leaves a gap: along each axis
// a content smaller than the viewport stays at its start edge (the top, the
// left), a larger one stays covering the viewport. Everything below the
// viewport is clipped to its rectangle, in drawing and in hit testing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect final : public Cloneable<ScrollRect> {
public:
    static constexpr float kDragStartPixels = 12.0f;  // a press that moves less still clicks

    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    // Moves the content by `delta` canvas units along the allowed axes, then keeps it over the viewport.
    void ScrollBy(Vector2 delta);
    // How far the content has scrolled from its resting place, in canvas units: x how far it moved
    // left, y how far it moved up.
    Vector2 offset() const;
};

}  // namespace engine
