#include "game/audio/vibration_manager.h"

#include "engine/core/log.h"

namespace zestrun {

engine::Handle<VibrationManager> VibrationManager::instance;

void VibrationManager::ToggleVibration() { engine::Log("VIBRATION", "stand-in: ToggleVibration"); }
void VibrationManager::vibrate() { engine::Log("VIBRATION", "stand-in: vibrate"); }

}  // namespace zestrun
