#include "game/flow/ad_rewards.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/ads/facebook_ads.h"
#include "game/flow/game_run.h"
#include "game/flow/menus.h"
#include "game/state/coins_manager.h"
#include "game/state/event_log.h"
#include "game/ui/toast_script.h"

namespace zestrun {

void AdRewards::OfferDouble() {
    const FacebookAds* ads = FacebookAds::instance.get();
    if (menus->x2Button) menus->x2Button->SetActive(ads && ads->isLoaded2x);
}

void AdRewards::PayLevelReward() {
    if (wallet) wallet->AddCoin(kLevelReward);
}

void AdRewards::On2XCoinsClicked() {
    if (FacebookAds* ads = FacebookAds::instance.get()) ads->ShowRewardedVideo("LevelComplete");
}

void AdRewards::ShowAdfor25Coins() {
    LogEvent("Clicked for 25Coins with Ad");
    if (FacebookAds* ads = FacebookAds::instance.get()) ads->ShowRewardedVideo("Default");
}

void AdRewards::GrantTwentyFiveCoins() {
    engine::LogGame("Player Rewarded Successfully");
    if (wallet) wallet->AddCoin(kVideoReward);
    menus->ShowRewardBanner("<sprite name=coin>" + std::to_string(kVideoReward));
}

void AdRewards::ContinueGame() { game->ContinueGame(); }

void AdRewards::On2XCoinsRewarded() {
    if (wallet) wallet->AddCoin(kLevelReward);
    if (menus->x2Button) menus->x2Button->SetActive(false);
    if (menus->CollectedLevelCoins)
        menus->CollectedLevelCoins->text = "<sprite name=coin> " + std::to_string(2 * kLevelReward);
}

void AdRewards::RewardNotAvailable() {
    if (menus->toast) menus->toast->showToastAnim("Reward Ad not Available!");
}

}  // namespace zestrun
