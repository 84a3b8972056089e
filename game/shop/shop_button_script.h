// ShopButtonScript: one car's button in the shop's list.
//
// A button finds its car only through its sibling position among the list's
// children: that is its car index into the record's cars, the model
// templates and the thumbnails. The button's image is tinted by the car's
// state (white when owned, grey when locked, cyan over either when it is the
// car tapped last); its first child's first child shows the thumbnail.
// Tapping it previews the car and arms the shop's action button: "Select"
// for an owned car, "Selected" (doing nothing) for the car chosen, the
// purchase for a locked car the player can afford, the toast "sorry, you
// have insufficient Coins!" for one the player cannot.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}

namespace zestrun {

struct CarData;

inline constexpr const char* kInsufficientCoins = "sorry, you have insufficient Coins!";

class PlayerDataManager;
class ShopManager;

class ShopButtonScript final : public engine::Cloneable<ShopButtonScript, engine::Behaviour> {
public:
    engine::Handle<engine::GameObject> CarPrefeb;  // this car's model template; ShopManager assigns it
    engine::Handle<PlayerDataManager> data;        // the record holding the cars; handed by the shop's builder
    bool isPicked = false;                         // tapped last: the car in the preview

    // The record's entry of this button's car; setters change the record in memory only. A button without an
    // entry (a record with fewer cars than the list) reads as a locked car of price 0 and ignores writes.
    std::int32_t Price() const;
    void setPrice(std::int32_t price);
    bool isUnlocked() const;
    void setIsUnlocked(bool unlocked);
    bool isSelected() const;
    void setIsSelected(bool selected);

    void Start() override;

private:
    ShopManager* Shop() const;  // the shop screen the button is on

    void OnClickThis();
    void SelectThis();
    void ChangePlayer();
    void BuyThisCar();
    void ShowToast();
    void Save();
    void playParticles();
    void UnPickAll();
    void UnSelectAll();
    void SetColorState();

    int Index() const;  // the sibling position: the car index
    CarData* Car() const;
    void SetLabel(const char* text);

    engine::Handle<engine::Button> SelectButton;  // the shop's action button, taken at Start
};

}  // namespace zestrun
