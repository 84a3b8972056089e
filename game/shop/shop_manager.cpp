#include "game/shop/shop_manager.h"

#include "engine/core/log.h"
#include "game/state/player_data_manager.h"

namespace zestrun {

engine::Handle<ShopManager> ShopManager::instance;

void ShopManager::Awake() {
    if (!instance) instance = this;
}

void ShopManager::SetPlayer() { engine::Log("SHOP", "stand-in: SetPlayer(" + std::to_string(PlayerIndex()) + ")"); }

int ShopManager::PlayerIndex() const {
    const PlayerDataManager* data = PlayerDataManager::Instance.get();
    return data ? data->_PlayerData.CurrentPlayerIndex : 0;
}

}  // namespace zestrun
