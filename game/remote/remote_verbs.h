// Console verbs of the update and news prompts: `remote` (the fetched
// values, the fetch's status and origin, and which prompt shows), `remote
// wait S`, and the fields of UpdateGameManager that `get` reads.
//
// The fetch and the picture download are real network traffic and take
// wall-clock time, while headless frames run as fast as they can: `remote
// wait S` runs frames until both are over, at most S seconds of wall-clock
// time, and answers like `remote`.
#pragma once

#include "engine/system/console.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddRemoteVerbs(engine::Console& console, const GameVerbContext& context);

}  // namespace zestrun
