#include "game/ads/ad_scene.h"

#include "engine/ads/chartboost.h"
#include "game/ads/chartboost_controller.h"
#include "game/ads/facebook_ads.h"

namespace zestrun {

void BuildAdObjects(engine::Engine& engine, const engine::ads::AdSettings& settings) {
    auto* network = engine.CreateObject("Chartboost")->AddComponent<engine::ads::Chartboost>();
    network->appId = settings.chartboostAppId;
    network->appSignature = settings.chartboostAppSignature;

    engine::GameObject* ads = engine.CreateObject("ChartBoostController");
    ads->AddComponent<ChartBoostController>();
    auto* facebook = ads->AddComponent<FacebookAds>();
    facebook->rewardId = settings.rewardedPlacementId;
    facebook->insterialID = settings.interstitialPlacementId;
}

}  // namespace zestrun
