#include "game/ui/slider_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace zestrun {

void SliderScript::Start() {
    bar_ = GetComponent<engine::Slider>();
    if (StartLine && FinishLine)
        TotalDistance = FinishLine->transform().position().z - StartLine->transform().position().z;
}

void SliderScript::Update() {
    // Start and finish at the same z give no fraction: the bar stays put.
    if (!bar_ || !StartLine || !Player || TotalDistance == 0.0f) return;
    TempDistance = (Player->transform().position().z - StartLine->transform().position().z) / TotalDistance;
    if (bar_->value() < TempDistance) bar_->setValue(TempDistance);
}

}  // namespace zestrun
