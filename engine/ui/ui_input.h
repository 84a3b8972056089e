// UiInput: the primary pointer pressing buttons, dragging sliders and
// scrolling lists.
//
// Runs at the start of each frame, after the input system has latched the
// pointer: a press on a control and a release on the same control click it
// (as on a phone: sliding off a button before lifting cancels the click); a
// press on a slider sets its value from the pointer's place along it, and
// holding drags it. A press inside a ScrollRect that moves further than its
// drag threshold scrolls the list with the finger and cancels the click.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiInput final : public EngineSystem {
public:
    explicit UiInput(Engine& engine) : engine_(engine) {}
    void BeginFrame() override;

    Selectable* pressed() const { return pressed_.get(); }

private:
    void Drag(Slider& slider, Vector2 screenPixels) const;
    void Scroll(Vector2 screenPixels);

    Engine& engine_;
    Handle<Selectable> pressed_;  // the control under the finger since it went down
    Handle<ScrollRect> scroll_;   // the list under the finger since it went down
    Vector2 downAt_{};            // where the finger went down, screen pixels
    Vector2 lastAt_{};            // where it was at the previous frame
    bool scrolling_ = false;      // it has moved far enough to drag the list
};

}  // namespace engine
