/*
 * Gates presses on a control's own state and the groups above it, and holds a slider's number.
 * That number is clamped both when stored and when read, so the limits may change at any time
 * without touching it.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !gameObject() || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>())
            if (!group->interactable) return false;
    return true;
}

void Button::Press() {
    if (!IsInteractable()) return;
    ++presses;
    onClick.Invoke();
}

namespace {

float ClampToRange(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

}  // namespace

float Slider::value() const { return ClampToRange(value_, minValue, maxValue); }

void Slider::setValue(float v) {
    if (std::isnan(v)) return;
    // The old value is read through the current limits: with 5 stored and the maximum since
    // lowered to 3, setting 9 stores 3 and calls nobody.
    const float before = value();
    value_ = ClampToRange(v, minValue, maxValue);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    value_ = ClampToRange(v, minValue, maxValue);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (std::fabs(range) < 1e-6f) return 0.0f;
    // Holds for reversed limits too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return (value() - minValue) / range;
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

}  // namespace engine
