// Console verbs of the pointer and the bot: press, move, release, drag, pos,
// vel, autoplay.
#pragma once

#include "engine/system/console.h"
#include "game/scene/game_verbs.h"

namespace zestrun {

void AddBotVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
