// Console fields of the road builder, read with `get RoadManager.FIELD`:
// NoOfRoads, _RoadList, Shuffle, CurrentLevelRoadBlocks, LengthOfRoad,
// BonusLevelNumber, position, Roads and BonusRoads (their counts), and
// Pools (the record's three pools, or the builder's own).
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddLevelVerbs(engine::Console& console);

}  // namespace zestrun
