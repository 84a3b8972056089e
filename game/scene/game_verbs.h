// The game's console verbs, each subsystem's from its own file.
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddGameVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
