/*
 * Pays the 25-coin reward and plays its banner, or shows the toast that no reward ad is available.
 * Both functions reach the game through shared instances that may be null, and skip whatever is
 * not there.
 */
#include "game/ads/ad_rewards.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "game/flow/game_manager.h"
#include "game/ui/toast_script.h"
#include "game/state/coins_manager.h"

namespace zestrun {

void GrantTwentyFiveCoins() {
    engine::LogGame("Player Rewarded Successfully");
    // The coins are paid before the banner is looked up, so a missing banner does not cost the
    // player the reward.
    if (CoinsManager* wallet = CoinsManager::instance.get()) wallet->AddCoin(25);
    GameManager* gm = GameManager::instance.get();
    engine::GameObject* banner = gm ? gm->AfterRewardedImage.get() : nullptr;
    if (!banner) return;
    // The banner's text sits on the second child of the banner's body, as the car's bonus banner finds it.
    engine::Transform* body = banner->transform().GetChild(0);
    // Children count from zero, so index 1 is the second one.
    engine::Transform* label = body ? body->GetChild(1) : nullptr;
    if (auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr)
        text->text = "<sprite name=coin>25";
    else
        engine::LogWarning("ADS", "the reward banner has no text on its first child's second child");
    // Plays even when the label was not found.
    if (auto* animator = banner->GetComponent<engine::Animator>()) animator->SetTrigger("Play");
}

void ToastRewardNotAvailable() {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->toast)
        gm->toast->showToastAnim("Reward Ad not Available!");
}

}  // namespace zestrun
