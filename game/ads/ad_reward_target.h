// AdRewardTarget: what a watched rewarded video pays, as both ad controllers report it.
//
// The game's reward part (game/flow/ad_rewards.h) implements it, on the "GameManager" object of each scene; the
// scene builder hands it to the controllers, which outlive the scene, at every load.
#pragma once

#include "engine/core/component.h"

namespace zestrun {

class AdRewardTarget : public engine::Component {
public:
    virtual void GrantTwentyFiveCoins() = 0;  // the Default slot: 25 coins and the reward banner
    virtual void ContinueGame() = 0;          // the continue after a crash
    virtual void On2XCoinsRewarded() = 0;     // the finished level's reward once more
    virtual void RewardNotAvailable() = 0;    // no video loaded: the toast says so
};

}  // namespace zestrun
