// AdsOnScreen: what the ads of one run keep between calls.
//
// The ad card on screen (one at a time), the frame whose back key an ad took,
// and the second network's object, which starts once per run and survives
// scene loads. engine::Services keeps one for each run, so a restart starts
// with no card and no network; ads::AdScreen and ads::Chartboost reach it
// through the current engine. The classes are named here only: the ads layer
// defines them, above this one.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"

namespace engine::ads {

class AdScreen;
class Chartboost;

struct AdsOnScreen {
    Handle<AdScreen> showing;        // the card up, or gone
    std::int64_t backKeyFrame = -1;  // the frame whose back key closed an ad
    Handle<Chartboost> chartboost;   // the network started in this run
};

}  // namespace engine::ads
