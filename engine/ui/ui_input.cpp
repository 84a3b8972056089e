/*
 * Turns the raw pointer into button clicks, slider drags and list scrolling. The press picks the
 * control and the list that the gesture may act on, and later frames keep to that choice wherever
 * the pointer goes. Once the pointer has moved far enough to scroll, the pending tap is dropped.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>

#include "engine/system/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UiInput::Drag(Slider& slider, Vector2 screenPixels) const {
    const auto* rect = slider.GetComponent<RectTransform>();
    const auto* canvas = slider.gameObject()->GetComponentInParent<Canvas>();
    if (!rect || !canvas) return;
    const Rect r = rect->WorldRect();
    if (r.width <= 0.0f) return;
    // With the slider's left edge at 100 and width 400, a pointer at canvas x 200 gives 0.25;
    // beyond either edge the value stays at that end.
    const float t = std::clamp((canvas->ScreenToCanvas(screenPixels).x - r.x) / r.width, 0.0f, 1.0f);
    slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void UiInput::Scroll(Vector2 screenPixels) {
    ScrollRect* list = scroll_.get();
    if (!list) return;
    if (!scrolling_) {
        const Vector2 moved = screenPixels - downAt_;
        // Only movement along the list's own axes counts, compared as squares to avoid a root: a
        // sideways swipe never starts a vertical list.
        const float along = (list->horizontal ? moved.x * moved.x : 0.0f) + (list->vertical ? moved.y * moved.y : 0.0f);
        if (along < ScrollRect::kDragStartPixels * ScrollRect::kDragStartPixels) return;
        scrolling_ = true;
        pressed_ = nullptr;  // a drag is not a tap
    }
    const Canvas* canvas = CanvasOf(*list->gameObject());
    if (!canvas) return;
    // Screen y grows downward, canvas y upward: the canvas conversion turns it round.
    list->ScrollBy(canvas->ScreenToCanvas(screenPixels) - canvas->ScreenToCanvas(lastAt_));
}

void UiInput::BeginFrame() {
    const Input::PointerState pointer = Input::RawPointer();
    const Vector2 at = pointer.position;
    if (pointer.down) {
        const UiHit hit = RaycastUi(engine_, at);
        if (hit.graphic)
            if (const Canvas* canvas = CanvasOf(*hit.graphic->gameObject()); canvas && canvas->modal)
                Input::CapturePointer();
        pressed_ = hit.selectable && hit.selectable->IsInteractable() ? hit.selectable : nullptr;
        if (pressed_) pressed_->held = true;
        // A slider's drag belongs to the slider, not to a list around it.
        const bool slider = dynamic_cast<Slider*>(pressed_.get()) != nullptr;
        scroll_ = hit.graphic && !slider ? hit.graphic->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
        downAt_ = lastAt_ = at;
        scrolling_ = false;
    }
    if (scroll_ && pointer.held) Scroll(at);
    // Updated after Scroll, which needs the previous frame's position to work out its step.
    lastAt_ = at;
    if (pointer.up) scroll_ = nullptr;

    Selectable* pressed = pressed_.get();
    if (!pressed) return;
    if (auto* slider = dynamic_cast<Slider*>(pressed); slider && pointer.held) Drag(*slider, at);
    if (!pointer.up) return;
    pressed_ = nullptr;
    pressed->held = false;
    // The hit test is repeated at the release point, so sliding off a button before lifting
    // cancels the click.
    if (auto* button = dynamic_cast<Button*>(pressed); button && RaycastUi(engine_, at).selectable == button)
        button->Press();
}

}  // namespace engine
