// CoinsManager: the coin wallet. Every credit and debit of coins passes here.
//
// One wallet per scene: each load of "GameScene" makes a new one, which the
// scene builder hands to the menus, the rewards and the shop; the coins on
// the road find the scene's wallet when they are taken. The wallet holds no state of its own: the
// balance is always Coins of the player record, and every change saves the
// whole record at once.
//
// The wallet checks nothing: a debit larger than the balance leaves a
// negative balance (buyers check the balance first). The arithmetic is 32-bit
// and saturates: a balance that would pass INT32_MAX or INT32_MIN stops there
// instead of wrapping round to the other sign (signed overflow is undefined
// in C++, and a wrapped balance would turn a fortune into a debt).
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace zestrun {

class PlayerDataManager;

class CoinsManager final : public engine::Cloneable<CoinsManager, engine::Behaviour> {
public:
    engine::Handle<PlayerDataManager> data;  // the record holding the balance; handed by the scene builder
    std::function<void()> showBalance;       // shows the balance on the menus' counters; set by the scene builder

    void AddCoin(int amount);       // balance + amount, saturated; saves the record
    void PurchaseOf(int amount);    // balance - amount, saturated; may go below zero; saves the record
    int GetAvailableCoins() const;  // the balance
    void ShowBalance() const;       // the balance onto the menus' counters, where the builder set them

private:
    // The `coins` property: reads Coins of the record; writing sets it and saves the whole record.
    int coins() const;
    void coins(int value);
};

}  // namespace zestrun
