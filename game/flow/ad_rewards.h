// AdRewards: the rewarded videos' offers and what they pay.
//
// The level-complete popup's x2 offer (the level's reward once more) and "+25" offer (25 coins), the continue
// after a crash, and the level's own reward of 25 coins, paid when the level-complete popup opens. The ad
// controllers report a watched video here (AdRewardTarget), handed this part at every scene build.
#pragma once

#include "engine/core/handle.h"
#include "game/ads/ad_reward_target.h"

namespace zestrun {

class CoinsManager;
class FacebookAds;
class GameRun;
class Menus;

class AdRewards final : public engine::Cloneable<AdRewards, AdRewardTarget> {
public:
    static constexpr int kLevelReward = 25;  // what a level pays, and what the x2 offer pays once more
    static constexpr int kVideoReward = 25;  // what the "+25" offer pays

    engine::Handle<Menus> menus;
    engine::Handle<GameRun> game;
    engine::Handle<CoinsManager> wallet;
    engine::Handle<FacebookAds> ads;  // shows the videos of the offers

    void OfferDouble();       // the x2 offer shows when its video is loaded
    void PayLevelReward();    // the level's reward into the wallet
    void On2XCoinsClicked();  // the x2 offer's control
    void ShowAdfor25Coins();  // the "+25" offer's control

    // What the ad controllers report.
    void GrantTwentyFiveCoins() override;
    void ContinueGame() override;
    void On2XCoinsRewarded() override;
    void RewardNotAvailable() override;

private:
    bool Wired() const;  // the menus and the run were handed over
};

}  // namespace zestrun
