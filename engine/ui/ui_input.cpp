#include "engine/ui/ui_input.h"

#include <algorithm>

#include "engine/platform/input.h"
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
    const float t = std::clamp((canvas->ScreenToCanvas(screenPixels).x - r.x) / r.width, 0.0f, 1.0f);
    slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void UiInput::BeginFrame() {
    const Vector2 at = Input::mousePosition();
    if (Input::GetMouseButtonDown()) {
        const UiHit hit = RaycastUi(engine_, at);
        pressed_ = hit.selectable && hit.selectable->IsInteractable() ? hit.selectable : nullptr;
    }
    Selectable* pressed = pressed_.get();
    if (!pressed) return;
    if (auto* slider = dynamic_cast<Slider*>(pressed); slider && Input::GetMouseButton()) Drag(*slider, at);
    if (!Input::GetMouseButtonUp()) return;
    pressed_ = nullptr;
    if (auto* button = dynamic_cast<Button*>(pressed); button && RaycastUi(engine_, at).selectable == button)
        button->Press();
}

}  // namespace engine
