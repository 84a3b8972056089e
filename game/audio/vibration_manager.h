// VibrationManager: the vibration setting and the crash's vibration.
//
// One per scene: every manager registers as it is created, replacing the
// previous scene's. The setting is isVibrationOn of the player record; the
// settings' toggle shows it with its knob (its first child), placed at
// start, and its animation's "On" and "Off" when switched.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace zestrun {

class VibrationManager final : public engine::Cloneable<VibrationManager, engine::Behaviour> {
public:
    static constexpr float kKnobTravel = 35.0f;  // the knob's offset from its scene position: left on, right off

    static engine::Handle<VibrationManager> instance;  // the newest manager always registers
    engine::Handle<engine::Button> VibrationToggle;    // the settings toggle; its first child is the knob

    // The record's setting (true without a record); writing changes the record in memory only.
    static bool isVibrationOn();
    static void setIsVibrationOn(bool on);

    void Awake() override { instance = this; }
    void Start() override { SetToggleInStart(); }

    void SetToggleInStart();  // places the knob for the stored setting
    void ToggleVibration();   // flips the setting, shows it, vibrates when switched on, saves the record
    void vibrate();           // one device vibration, if the setting is on
};

}  // namespace zestrun
