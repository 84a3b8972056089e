#include "game/ads/facebook_ads.h"

#include "engine/core/log.h"

namespace zestrun {

engine::Handle<FacebookAds> FacebookAds::instance;

void FacebookAds::ShowInterstitial() { engine::Log("ADS", "stand-in: ShowInterstitial"); }
void FacebookAds::ShowRewardedVideo(const std::string& placement) {
    engine::Log("ADS", "stand-in: ShowRewardedVideo(" + placement + ")");
}
void FacebookAds::LoadRewardedVideoSkipLevel() { engine::Log("ADS", "stand-in: LoadRewardedVideoSkipLevel"); }

}  // namespace zestrun
