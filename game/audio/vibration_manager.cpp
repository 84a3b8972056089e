/*
 * Reads and flips one flag in the player record, which both the settings toggle and the device
 * vibration follow; without a record the flag reads as on and writes to it are dropped.
 */
#include "game/audio/vibration_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/system/vibration.h"
#include "engine/ui/rect_transform.h"
#include "game/state/player_data_manager.h"

namespace zestrun {

bool VibrationManager::isVibrationOn() const { return data ? data->_PlayerData.isVibrationOn : true; }

void VibrationManager::setIsVibrationOn(bool on) {
    if (data) data->_PlayerData.isVibrationOn = on;
}

void VibrationManager::Start() {
    ZESTRUN_ASSERT(data,
                   "the vibration manager has no record: the scene builder hands it the PlayerDataManager "
                   "(VibrationManager::data)");
    SetToggleInStart();
}

void VibrationManager::SetToggleInStart() {
    engine::Button* toggle = VibrationToggle.get();
    engine::Transform* first = toggle ? toggle->transform().GetChild(0) : nullptr;
    auto* knob = first ? first->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!knob) return;
    // The shift is relative to the knob's current place: from x = 0 it goes to -35 when on or 35
    // when off, and a second call would move it by another 35.
    knob->anchoredPosition.x += isVibrationOn() ? -kKnobTravel : kKnobTravel;
}

void VibrationManager::ToggleVibration() {
    engine::Animator* animation = VibrationToggle ? VibrationToggle->GetComponent<engine::Animator>() : nullptr;
    if (isVibrationOn()) {
        if (animation) animation->SetTrigger("Off");
        setIsVibrationOn(false);
    } else {
        if (animation) animation->SetTrigger("On");
        setIsVibrationOn(true);
        // Must follow the write above, since vibrate() reads the setting again and would do
        // nothing while it was still off.
        vibrate();
    }
    if (data) data->UpdatePlayerData();
}

void VibrationManager::vibrate() {
    if (isVibrationOn()) engine::Vibration::Vibrate();
}

}  // namespace zestrun
