// Console verbs of the stored state: `store KEY` (the raw stored value, null
// when absent) and `record` (the in-memory player record).
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddStateVerbs(engine::Console& console);

}  // namespace zestrun
