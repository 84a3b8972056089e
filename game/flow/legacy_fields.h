// The game controller's fields as the console has always named them.
//
// `get GameManager.isPaused`, `get GameManager.CurrentLevelNumber`, `get GameManager.storeURL` ... name the one
// controller the game had; each now reads the part that holds the value (game_parts.h). This file is the one table
// of those names: every name in it is a contract of the console, answered exactly as before. A field answers
// nothing (absent) while no scene runs.
#pragma once

#include <string>
#include <vector>

#include "engine/system/console.h"

namespace zestrun {

struct LegacyField {
    std::string name;           // as `get` takes it
    engine::ConsoleField read;  // the value, or nothing while no scene runs
};

// Every field of the table, in the order the console lists them.
std::vector<LegacyField> LegacyFields();

void AddLegacyFields(engine::Console& console);

}  // namespace zestrun
