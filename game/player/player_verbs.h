// Console fields of the car, the camera rig and the shake, for `get`:
// PlayerControl.*, CamController.* and ObjectShake.* by their field names.
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddPlayerVerbs(engine::Console& console);

}  // namespace zestrun
