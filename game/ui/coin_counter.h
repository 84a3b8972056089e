// CoinCounter: marks a label that shows the balance, for the coins a run takes to fly into.
//
// The scene builder puts one on each counter of a run (the balance at the top
// of the screen, the bonus level's counter); the window's effects aim a taken
// coin at the active one of highest `rank`. Drawing only: nothing of the game
// reads it.
#pragma once

#include "engine/core/component.h"

namespace zestrun {

class CoinCounter final : public engine::Cloneable<CoinCounter> {
public:
    int rank = 0;  // the counter coins fly to when several show
};

}  // namespace zestrun
