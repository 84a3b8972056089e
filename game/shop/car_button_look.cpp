/*
 * Sorts a shop car into owned, affordable or too dear from the player record, and redraws its
 * lock, tag and price only when that result or the price changes.
 */
#include "game/shop/car_button_look.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/shop/shop_button_script.h"
#include "game/state/player_data_manager.h"
#include "game/ui/ui_kit.h"

namespace zestrun {
void CarButtonLook::Update() {
    const ShopButtonScript* car = button.get();
    if (!car || !data) return;
    const int cost = car->Price();
    // Ownership is tested first, so the balance matters only for a locked car: at price 500, 500
    // coins give Affordable and 499 give TooDear.
    const State state = car->isUnlocked()                 ? State::Owned
                        : data->_PlayerData.Coins >= cost ? State::Affordable
                                                          : State::TooDear;
    // shown_ starts as Unknown, which is never computed above, so the first pass with both handles
    // set draws.
    if (state == shown_ && cost == shownPrice_) return;
    shown_ = state;
    shownPrice_ = cost;
    if (engine::GameObject* o = lock.get()) o->SetActive(state != State::Owned);
    if (engine::Image* face = tag.get()) face->color = state == State::TooDear ? UiStyle::kOff : UiStyle::kPrimary;
    if (engine::Text* label = price.get()) {
        label->text = "<sprite name=coin>" + std::to_string(cost);
        label->color = UiStyle::kInk;
    }
}

}  // namespace zestrun
