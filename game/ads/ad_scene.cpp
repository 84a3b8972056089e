/*
 * Attaches the Chartboost network and both ad controllers to a single object, fills in their app
 * and placement ids from the settings, and returns the FacebookAds controller so that the caller
 * can connect it further.
 */
#include "game/ads/ad_scene.h"

#include "engine/ads/chartboost.h"
#include "game/ads/chartboost_controller.h"
#include "game/ads/facebook_ads.h"

namespace zestrun {

FacebookAds* AddAdParts(engine::GameObject& object, const engine::ads::AdSettings& settings) {
    auto* network = object.AddComponent<engine::ads::Chartboost>();
    network->appId = settings.chartboostAppId;
    network->appSignature = settings.chartboostAppSignature;

    object.AddComponent<ChartBoostController>();
    auto* facebook = object.AddComponent<FacebookAds>();
    facebook->rewardId = settings.rewardedPlacementId;
    facebook->insterialID = settings.interstitialPlacementId;
    return facebook;
}

}  // namespace zestrun
