// ShopManager: the car shop. This version places no car model yet; it gives
// the index of the car in use.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace zestrun {

class ShopManager final : public engine::Cloneable<ShopManager, engine::Behaviour> {
public:
    static engine::Handle<ShopManager> instance;

    void Awake() override;
    void SetPlayer();
    int PlayerIndex() const;  // CurrentPlayerIndex of the player record
};

}  // namespace zestrun
