// Console verbs of the keys, the gamepad and the focus:
//   hold KEY S          hold a key for S seconds of game time, then let it go
//   pad axis X Y        the left stick (X right, Y forward, -1 to 1), held until changed
//   pad button NAME     press A, B, Start or a d-pad direction for one frame
//   focus               the focused control's object name, or null
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddReachVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
