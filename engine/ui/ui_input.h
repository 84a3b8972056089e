// UiInput: the primary pointer pressing buttons and dragging sliders.
//
// Runs at the start of each frame, after the input system has latched the
// pointer: a press on a control and a release on the same control click it
// (as on a phone: sliding off a button before lifting cancels the click); a
// press on a slider sets its value from the pointer's place along it, and
// holding drags it.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiInput final : public EngineSystem {
public:
    explicit UiInput(Engine& engine) : engine_(engine) {}
    void BeginFrame() override;

    Selectable* pressed() const { return pressed_.get(); }

private:
    void Drag(Slider& slider, Vector2 screenPixels) const;

    Engine& engine_;
    Handle<Selectable> pressed_;  // the control under the finger since it went down
};

}  // namespace engine
