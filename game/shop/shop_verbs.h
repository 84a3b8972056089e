// The shop's console verb `shop`: the whole shop screen in one answer.
//
//   {"cars": [{"button": "CarButton0", "price": 0, "unlocked": true, "selected": true, "picked": false}, ...],
//    "action": {"label": "Select", "interactable": true, "active": true},
//    "price": {"text": "250", "visible": false},
//    "balance": "<sprite name=coin>100",
//    "model": "Pebble(Clone)", "preview": "Pebble(Clone)"}
//
// "button" is the object name `tap` accepts; "model" is the model in the
// running game's car (its last child), "preview" the one in the showroom
// (null before the first tap). Also the field `get ShopManager.PlayerIndex`.
#pragma once

#include "engine/system/console.h"

namespace zestrun {

void AddShopVerbs(engine::Console& console);

}  // namespace zestrun
