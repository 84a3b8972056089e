// Console verbs of advertising:
//   ads                 each slot's loaded flag, RewardIndex, what the second
//                       network has cached, the requests on their way (with
//                       the seconds until they answer), the ad on screen, the
//                       networks' fill and reachability;
//   ad watch            the ad on screen is watched to the end (a rewarded
//                       video's reward is validated; an interstitial is closed);
//   ad close            closed with its close control (a video before its end: no reward);
//   ad unvalidated      a rewarded video watched to the end, not validated by the server;
//   ad destroyed        the ad's activity goes away without a close;
//   ads fill F          the share of requests that fill, 0 to 1;
//   ads offline|online  every request fails as with no network, or not;
// and the fields `get` reads from FacebookAds and ChartBoostController.
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddAdVerbs(engine::Console& console);

}  // namespace zestrun
