// FacebookAds: the first ad network's controller.
//
// Three rewarded-video slots (Default: 25 coins; SkipLevel: the continue
// after a crash; 2x: the finished level's reward once more) and one
// interstitial. Each slot holds its current ad object and a loaded flag
// that only the slot's loaded callback sets and only a show of the slot
// clears; a slot's reward is granted when the network's server validates
// it. A failed load is retried once per failure by a delayed call of the
// slot's loader, after 40 seconds (50 for the interstitial), for ever.
//
// The controller lives beside ChartBoostController on the object that
// survives scene loads, so it requests its ads once, at its first scene
// start, and an interstitial is ready by the next level's start. Every
// callback binds to its slot and works on the object the slot's field holds
// when it runs, not on the object that raised it: a close disposes the
// slot's current object and asks for a new one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ads/audience_network.h"
#include "game/ads/ad_reward_target.h"

namespace zestrun {

class FacebookAds final : public engine::Cloneable<FacebookAds, engine::Behaviour> {
public:
    bool isIntersialLoaded = false;  // the current interstitial loaded and has not been shown since
    bool isLoadedDefault = false;    // the same for the Default slot
    bool isLoadedSkip = false;       // the same for the SkipLevel slot (the continue video)
    bool isLoaded2x = false;         // the same for the 2x slot (the level-complete doubling)

    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::ads::RewardedVideoAd> rewardedVideoAdDefault;
    std::shared_ptr<engine::ads::RewardedVideoAd> rewardedVideoAdSkipLevel;
    std::shared_ptr<engine::ads::RewardedVideoAd> rewardedVideoAd2xCoin;
    std::string rewardId;     // the placement id of every rewarded slot (a setting)
    std::string insterialID;  // the placement id of the interstitial (a setting)
    engine::Handle<AdRewardTarget> rewards;  // the scene's rewards, handed over at every scene build

    FacebookAds() = default;
    // A copy shares no ad object with its original.
    FacebookAds(const FacebookAds& o) : Cloneable(o), rewardId(o.rewardId), insterialID(o.insterialID) {}

    void Start() override;
    void OnDestroy() override;

    void LoadRewardedVideoDefault();
    void LoadRewardedVideoSkipLevel();
    void LoadRewardedVideo2x();
    void ShowRewardedVideo(const std::string& placementName);
    void LoadInterstitial();
    void ShowInterstitial();

private:
    enum class Slot { Default, SkipLevel, TwoX };
    struct SlotRefs {
        std::shared_ptr<engine::ads::RewardedVideoAd>& ad;
        bool& loaded;
    };
    SlotRefs Refs(Slot slot);
    void LoadRewarded(Slot slot);
    void RetryLater(Slot slot);
    void Reward(Slot slot);
    void OnRewardedLoaded(Slot slot);
    void OnRewardedClosed(Slot slot);
    void OnActivityDestroyed();

    bool didClose = false;  // shared by the three slots: set by any close, cleared by any load
};

}  // namespace zestrun
