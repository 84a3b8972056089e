// CarButtonLook: what a car's button in the shop says at a glance.
//
// A locked car wears a lock and its price on a tag: a gold tag when the
// balance reaches the price, a grey one when it does not, so the player sees
// before tapping which cars the coins reach. An owned car shows neither. Drawing only: the button's tint, its hits and
// what the shop does on a tap stay as ShopButtonScript has them. It looks once a frame and changes the screen only when
// the car's state or the balance moved it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace zestrun {

class PlayerDataManager;
class ShopButtonScript;

class CarButtonLook final : public engine::Cloneable<CarButtonLook, engine::Behaviour> {
public:
    engine::Handle<ShopButtonScript> button;
    engine::Handle<PlayerDataManager> data;   // the record: the balance the price is measured against
    engine::Handle<engine::GameObject> lock;  // the lock and the price tag, shown while the car is locked
    engine::Handle<engine::Image> tag;        // the price tag's face
    engine::Handle<engine::Text> price;       // "<sprite name=coin>" and the price

    void Update() override;

private:
    enum class State { Unknown, Owned, Affordable, TooDear };
    State shown_ = State::Unknown;
    int shownPrice_ = -1;
};

}  // namespace zestrun
