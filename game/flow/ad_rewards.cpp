/*
 * Connects the reward offers to the ad controller, the wallet and the menus. A click only asks for
 * a video by name; the coins of an offer are paid later, when one of the reporting methods is
 * called. An absent wallet, ad controller or label just drops that part of the work, while the
 * menus and the run are required together and checked by Wired.
 */
#include "game/flow/ad_rewards.h"

#include <string>

#include "engine/core/assert.h"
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

// Asserts and also answers, so a caller can leave early instead of reaching through an empty
// handle.
bool AdRewards::Wired() const {
    return ZESTRUN_ASSERT(menus && game, "the rewards are not wired: AddGameParts (game/flow/game_parts.h) hands them");
}

void AdRewards::OfferDouble() {
    if (!Wired()) return;
    if (menus->x2Button) menus->x2Button->SetActive(ads && ads->isLoaded2x);
}

void AdRewards::PayLevelReward() {
    if (wallet) wallet->AddCoin(kLevelReward);
}

void AdRewards::On2XCoinsClicked() {
    if (ads) ads->ShowRewardedVideo("LevelComplete");
}

void AdRewards::ShowAdfor25Coins() {
    LogEvent("Clicked for 25Coins with Ad");
    if (ads) ads->ShowRewardedVideo("Default");
}

void AdRewards::GrantTwentyFiveCoins() {
    if (!Wired()) return;
    engine::LogGame("Player Rewarded Successfully");
    if (wallet) wallet->AddCoin(kVideoReward);
    menus->ShowRewardBanner("<sprite name=coin>" + std::to_string(kVideoReward));
}

void AdRewards::ContinueGame() {
    if (Wired()) game->ContinueGame();
}

void AdRewards::On2XCoinsRewarded() {
    if (!Wired()) return;
    if (wallet) wallet->AddCoin(kLevelReward);
    if (menus->x2Button) menus->x2Button->SetActive(false);
    // The label shows both payments together: 25 + 25 gives 50.
    if (menus->CollectedLevelCoins)
        menus->CollectedLevelCoins->text = "<sprite name=coin> " + std::to_string(2 * kLevelReward);
}

void AdRewards::RewardNotAvailable() {
    if (!Wired()) return;
    if (menus->toast) menus->toast->showToastAnim("Reward Ad not Available!");
}

}  // namespace zestrun
