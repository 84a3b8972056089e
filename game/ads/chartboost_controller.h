// ChartBoostController: the second ad network's controller.
//
// It keeps one rewarded video and one interstitial cached at the network's
// default location: it asks again after every close and after every failure
// (20 seconds later for a video, 10 for an interstitial), for ever. It keeps
// no loaded flags; whether an ad is ready is asked of the network when it is
// needed. A completed video grants the reward RewardIndex selects: 0 pays 25
// coins and stays 0; 1 continues the failed run and 2 doubles the level
// reward, and both return the index to 0; any other value grants nothing.
// No operation of the game calls it: its public operations are there for
// scene controls and the console.
//
// The first controller is kept and survives every scene load: the game adds
// it once, to the object that lives across loads (game/scene/managers.h). A
// copy a later scene brings anyway removes its own object as it wakes, and the
// other components of that object (FacebookAds) never wake.
#pragma once

#include <string>

#include "engine/ads/chartboost.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/ads/ad_reward_target.h"

namespace zestrun {

class ChartBoostController final : public engine::Cloneable<ChartBoostController, engine::Behaviour> {
public:
    int RewardIndex = 0;                     // the reward of the next completed video (see above)
    engine::Handle<AdRewardTarget> rewards;  // the scene's rewards, handed over at every scene build

    void Awake() override;
    void Start() override;

    void RequestRewardBasedVideo();
    bool RewardedAdLoaded() const;
    void showRewardAds();
    void showInterstitial();

private:
    void RequestInterstitial();
    void onRewardAd();
    void didFailToLoadRewardedVideo(const std::string& location, engine::ads::CBImpressionError error);
    void didCacheRewardedVideo(const std::string& location);
    void didCloseRewardedVideo(const std::string& location);
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didFailToLoadInterstitial(const std::string& location, engine::ads::CBImpressionError error);
    void didCloseInterstitial(const std::string& location);
};

}  // namespace zestrun
