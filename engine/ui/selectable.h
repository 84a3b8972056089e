// Controls the pointer can press: buttons and sliders.
//
// A copied control (Instantiate of a template) keeps its listeners, like the
// callbacks wired in a scene; listeners added at run time to a template's
// control are therefore copied too.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

// A list of callbacks, added and all removed at run time.
template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) {
        const auto copy = listeners_;  // a listener may remove or add listeners
        for (const auto& l : copy) l(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // What the painter shows, nothing else reads them: a finger is down on the control, and how
    // many times it has been pressed (a press made without a finger, by the console, counts too).
    bool held = false;
    unsigned presses = 0;

    // Its own flag set, enabled, active in the hierarchy, and no CanvasGroup on
    // its object or above it with interactable false.
    bool IsInteractable() const;
};

class Button final : public Cloneable<Button, Selectable> {
public:
    UiEvent<> onClick;

    // A finger lifted on the button: the click callbacks run when it is interactable.
    void Press();
};

class Slider final : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    UiEvent<float> onValueChanged;

    // Reads clamped to the current range (minValue and maxValue may be set in
    // either order; the range runs from the lower to the higher).
    float value() const;
    // Clamps to the range; the callbacks run when the value changes. NaN is ignored.
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;     // 0 at minValue, 1 at maxValue; 0 for an empty range
    void setNormalizedValue(float t);  // t clamped to [0, 1]; notifies like setValue

private:
    float value_ = 0.0f;
};

}  // namespace engine
