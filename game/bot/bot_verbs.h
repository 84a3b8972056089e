// Console verbs of the pointer and the bot: press, move, release, drag, pos,
// vel, autoplay.
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddBotVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
