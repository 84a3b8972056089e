// The ad parts of "GameScene".
#pragma once

#include "engine/core/game_object.h"
#include "engine/system/ad_settings.h"

namespace zestrun {

class FacebookAds;

// Adds to `object` the second network, then both ad controllers (ChartBoostController, then FacebookAds), and
// returns the first network's controller. They live for the whole run: the scene builder adds them once, to the
// object that lives across scene loads, before the game controller is made (its scene start may show the
// interstitial).
FacebookAds* AddAdParts(engine::GameObject& object, const engine::ads::AdSettings& settings);

}  // namespace zestrun
