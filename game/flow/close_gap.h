// CloseGap: a control that leaves no hole when it is hidden.
//
// On a control stacked in a column: while the control is inactive, the
// controls listed in `below` move up by `shift` canvas units into the room
// it leaves, and the panels listed in `shrink` (pinned at their top) lose
// that much height; when it shows again they go back. The rectangles change
// only when the control is switched, never per frame.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace zestrun {

class CloseGap final : public engine::Cloneable<CloseGap, engine::Behaviour> {
public:
    std::vector<engine::Handle<engine::RectTransform>> below;
    std::vector<engine::Handle<engine::RectTransform>> shrink;
    float shift = 0.0f;

    void OnEnable() override { Move(0.0f); }
    void OnDisable() override { Move(shift); }

private:
    void Move(float offset);
    float applied_ = 0.0f;  // what the listed controls are moved by now
};

}  // namespace zestrun
