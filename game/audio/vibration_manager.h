// VibrationManager: the vibration setting and the crash's vibration.
//
// One per scene: the scene builder makes it with every load and hands it the
// record (`data`) and to the car. The setting is isVibrationOn of the record; the
// settings' toggle shows it with its knob (its first child), placed at
// start, and its animation's "On" and "Off" when switched.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace zestrun {

class PlayerDataManager;

class VibrationManager final : public engine::Cloneable<VibrationManager, engine::Behaviour> {
public:
    static constexpr float kKnobTravel = 35.0f;  // the knob's offset from its scene position: left on, right off

    engine::Handle<PlayerDataManager> data;          // the record holding the setting; handed by the scene builder
    engine::Handle<engine::Button> VibrationToggle;  // the settings toggle; its first child is the knob

    // The record's setting (true without a record); writing changes the record in memory only.
    bool isVibrationOn() const;
    void setIsVibrationOn(bool on);

    void Start() override;

    void SetToggleInStart();  // places the knob for the stored setting
    void ToggleVibration();   // flips the setting, shows it, vibrates when switched on, saves the record
    void vibrate();           // one device vibration, if the setting is on
};

}  // namespace zestrun
