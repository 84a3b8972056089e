// SwitchLook: a two-state switch shows its state by colour as well as by
// its knob. The face takes the "on" colour as the knob reaches the "on"
// end and the "off" colour at the other end, blending while it travels, so
// the colour always agrees with the knob, however the knob was moved.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace zestrun {

class SwitchLook final : public engine::Cloneable<SwitchLook, engine::Behaviour> {
public:
    engine::Handle<engine::Image> face;
    engine::Handle<engine::RectTransform> knob;
    float onX = 0.0f;   // the knob's x at "on"
    float offX = 0.0f;  // and at "off"
    engine::Color onColor;
    engine::Color offColor;

    void LateUpdate() override;
};

}  // namespace zestrun
