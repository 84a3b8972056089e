// CoinScript: a coin on the road; the car driving through it puts one coin
// in the wallet.
#pragma once

#include "engine/core/behaviour.h"

namespace zestrun {

class CoinScript final : public engine::Cloneable<CoinScript, engine::Behaviour> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace zestrun
