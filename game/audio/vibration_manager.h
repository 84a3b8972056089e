// VibrationManager: the vibration setting and the crash's vibration.
// This version only logs; the device vibration comes with the sound work.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace zestrun {

class VibrationManager final : public engine::Cloneable<VibrationManager, engine::Behaviour> {
public:
    static engine::Handle<VibrationManager> instance;  // the newest manager always registers

    void Awake() override { instance = this; }
    void ToggleVibration();
    void vibrate();
};

}  // namespace zestrun
