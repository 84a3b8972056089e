// What both ad controllers grant and show through the game controller.
#pragma once

#include <string>

namespace zestrun {

// 25 coins into the wallet, shown on the reward banner ("<sprite name=coin>25", trigger "Play").
void GrantTwentyFiveCoins();
// The toast "Reward Ad not Available!".
void ToastRewardNotAvailable();

}  // namespace zestrun
