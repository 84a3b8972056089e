/*
 * Reads and changes the coin balance held in the player record. Both changes read it, work out the
 * result in 64 bits and go through the setter, which stores it and then calls UpdatePlayerData.
 */
#include "game/state/coins_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "game/state/player_data_manager.h"

namespace zestrun {
namespace {

constexpr std::string_view kTag = "STATE";

// balance + delta in 64 bits, where it cannot overflow, brought back into the 32-bit range.
int Saturate(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

void CoinsManager::ShowBalance() const {
    if (showBalance) showBalance();
}

// With 2147483640 coins, adding 100 stops at 2147483647 instead of wrapping round to a negative
// balance.
void CoinsManager::AddCoin(int amount) { coins(Saturate(std::int64_t{coins()} + amount)); }

void CoinsManager::PurchaseOf(int amount) { coins(Saturate(std::int64_t{coins()} - amount)); }

int CoinsManager::GetAvailableCoins() const { return coins(); }

int CoinsManager::coins() const { return data ? data->_PlayerData.Coins : 0; }

void CoinsManager::coins(int value) {
    if (!data) {
        engine::LogWarning(kTag,
                           "no PlayerDataManager is handed to the wallet, so the coin change is dropped: the scene "
                           "builder sets CoinsManager::data");
        return;
    }
    // Stored first, so that UpdatePlayerData runs with the new balance in place.
    data->_PlayerData.Coins = value;
    data->UpdatePlayerData();
}

}  // namespace zestrun
