// Console verbs of the screens and the game flow: tap, slide, key, pause,
// resume, text, active, alpha, events, shared, opened, and the game
// controller's fields that `get` reads by their old names (legacy_fields.h).
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddFlowVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
