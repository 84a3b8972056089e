// The ad objects of "GameScene".
#pragma once

#include "engine/core/engine.h"
#include "engine/system/ad_settings.h"

namespace zestrun {

// Makes the second network's own object ("Chartboost"), then the object that
// carries both ad controllers ("ChartBoostController": ChartBoostController,
// then FacebookAds). The first load keeps both objects for the life of the
// game; the copies every later load brings remove themselves as they wake,
// and their FacebookAds is never created. Call it before the game
// controller is made: its scene start may show the interstitial.
void BuildAdObjects(engine::Engine& engine, const engine::ads::AdSettings& settings);

}  // namespace zestrun
