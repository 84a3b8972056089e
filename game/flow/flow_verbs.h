// Console verbs of the screens and the game flow: tap, slide, key, pause,
// resume, text, active, alpha, events, shared, opened, and the fields that
// `get` reads from GameManager.
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddFlowVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
