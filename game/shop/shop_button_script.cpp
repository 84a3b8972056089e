/*
 * Drives one car's button in the shop: a tap previews the car and arms the shop's action button
 * with the step that fits, be it select, buy or a toast. A button finds its car by its place among
 * its siblings, so the unlocked and selected flags live in the player record and only the picked
 * flag lives on the button. Start must run first, as it fetches the action button and adds the tap
 * listener. A purchase ends by going through the select step and the tap again, which redraws the
 * button from the changed record.
 */
#include "game/shop/shop_button_script.h"

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/system/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/audio/sound_manager.h"
#include "game/shop/shop_manager.h"
#include "game/state/coins_manager.h"
#include "game/state/event_log.h"
#include "game/state/player_data_manager.h"
#include "game/ui/toast_script.h"

namespace zestrun {
namespace {

constexpr engine::Color kOwned{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLocked{0.5f, 0.5f, 0.5f, 1.0f};
constexpr engine::Color kPicked{0.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void ShopButtonScript::Save() {
    if (data) data->UpdatePlayerData();
}

int ShopButtonScript::Index() const { return transform().GetSiblingIndex(); }

// The sibling index is also the index in Cars, so the order of the buttons must match the order of
// the record. The pointer goes into the vector itself: use it at once, because a resize would
// leave it dangling.
CarData* ShopButtonScript::Car() const {
    if (!data) return nullptr;
    std::vector<CarData>& cars = data->_PlayerData._ShopData.Cars;
    const int i = Index();
    return i >= 0 && i < static_cast<int>(cars.size()) ? &cars[static_cast<std::size_t>(i)] : nullptr;
}

// Without a car the price reads 0 and both flags read false, while the setters do nothing. The
// setters alter only the record's fields; Save() has to follow them.
std::int32_t ShopButtonScript::Price() const { return Car() ? Car()->Price : 0; }
void ShopButtonScript::setPrice(std::int32_t price) {
    if (CarData* car = Car()) car->Price = price;
}
bool ShopButtonScript::isUnlocked() const { return Car() && Car()->IsUnlocked; }
void ShopButtonScript::setIsUnlocked(bool unlocked) {
    if (CarData* car = Car()) car->IsUnlocked = unlocked;
}
bool ShopButtonScript::isSelected() const { return Car() && Car()->IsSelected; }
void ShopButtonScript::setIsSelected(bool selected) {
    if (CarData* car = Car()) car->IsSelected = selected;
}

ShopManager* ShopButtonScript::Shop() const { return gameObject()->GetComponentInParent<ShopManager>(); }

void ShopButtonScript::Start() {
    // This is a setting of Input as a whole, not of this button.
    engine::Input::setMultiTouchEnabled(false);
    SetColorState();
    // Has to come before the OnClickThis() at the end, which labels and arms this action button.
    if (const ShopManager* shop = Shop()) SelectButton = shop->SelectButton;
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener holds a handle and tests it, so a click after this object is gone does
        // nothing.
        const engine::Handle<ShopButtonScript> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClickThis();
        });
    }
    // The car in use is the one previewed when the shop opens.
    if (const ShopManager* shop = Shop(); shop && shop->PlayerIndex() == Index()) OnClickThis();
}

void ShopButtonScript::SetLabel(const char* text) {
    engine::Button* button = SelectButton.get();
    const engine::Transform* first = button ? button->transform().GetChild(0) : nullptr;
    if (auto* label = first ? first->gameObject()->GetComponent<engine::Text>() : nullptr) label->text = text;
}

void ShopButtonScript::OnClickThis() {
    const int i = Index();
    ShopManager* shop = Shop();
    if (SoundManager* sound = shop ? shop->sound.get() : nullptr) sound->PlayEngineSound(i);
    engine::Button* action = SelectButton.get();
    if (action) {
        if (!action->gameObject()->activeSelf()) action->gameObject()->SetActive(true);
        // The action button is shared by the shop's car buttons, so the step armed by an earlier
        // tap must go first; otherwise one press would also select or buy the car tapped before.
        action->onClick.RemoveAllListeners();
    }

    if (shop && shop->PlayerParent) {
        // The preview: the first child of the showroom's first child.
        if (engine::Transform* stand = shop->PlayerParent->transform().GetChild(0)) {
            // The old model goes even when this index has no prefab, which leaves the stand empty.
            if (engine::Transform* shown = stand->GetChild(0)) gameObject()->engine().Destroy(shown->gameObject());
            if (i < static_cast<int>(shop->playerprefebs.size()) && shop->playerprefebs[i])
                gameObject()->engine().Instantiate(*shop->playerprefebs[i], stand);
        }
    }
    engine::Text* price = shop ? shop->RequirementText.get() : nullptr;
    if (price) price->text = std::to_string(Price());

    const engine::Handle<ShopButtonScript> self(this);
    auto arm = [action, self](void (ShopButtonScript::*step)()) {
        if (action)
            action->onClick.AddListener([self, step] {
                if (self) (self.get()->*step)();
            });
    };
    if (isUnlocked()) {
        if (price) price->gameObject()->SetActive(false);
        if (action) action->interactable = true;
        if (isSelected()) {
            SetLabel("Selected");  // the car in use: the button does nothing
        } else {
            SetLabel("Select");
            arm(&ShopButtonScript::SelectThis);
        }
    } else {
        if (price) price->gameObject()->SetActive(true);
        SetLabel("");
        // A car out of reach still takes the press, so that the toast can say why nothing is bought.
        if (action) action->interactable = true;
        // The choice is made at the tap: with a price of 300, 299 coins arm the toast and 300 arm
        // the purchase.
        if (data && data->_PlayerData.Coins < Price())
            arm(&ShopButtonScript::ShowToast);
        else
            arm(&ShopButtonScript::BuyThisCar);
    }

    // UnPickAll() clears this button as well, so its own flag is set only afterwards.
    UnPickAll();
    isPicked = true;
    SetColorState();
}

// Clearing comes first because UnSelectAll() would clear this car too; in this order it is left as
// the selected one among the list's buttons.
void ShopButtonScript::SelectThis() {
    UnSelectAll();
    setIsSelected(true);
    SetLabel("Selected");
    ChangePlayer();
    Save();
}

// The model put into playerContainer comes from CarPrefeb, whereas the preview in OnClickThis()
// uses the shop's playerprefebs, so a car needs an entry in both.
void ShopButtonScript::ChangePlayer() {
    ShopManager* shop = Shop();
    if (shop && shop->playerContainer && CarPrefeb) PutModelInto(*shop->playerContainer, *CarPrefeb);
    if (shop) shop->setPlayerIndex(Index());
    Save();
}

// The local `purchase` lives until the closing brace, so the saves made by SelectThis() and
// ChangePlayer() still fall within it.
void ShopButtonScript::BuyThisCar() {
    const RecordChange purchase(data.get());  // the debit and the car are stored together, or neither is
    LogEvent("Car Bought from shop");
    ShopManager* shop = Shop();
    if (shop && shop->RequirementText) shop->RequirementText->gameObject()->SetActive(false);
    CoinsManager* wallet = shop ? shop->wallet.get() : nullptr;
    if (wallet) wallet->PurchaseOf(Price());
    if (shop) shop->UpdateCoinsText();
    // The start menu's balance under the shop screen shows the new balance too, not the one before the purchase.
    if (wallet) wallet->ShowBalance();
    // The car is unlocked and selected before OnClickThis() runs, so that pass finds an owned car
    // in use and shows "Selected" with nothing armed, instead of offering the purchase again.
    setIsUnlocked(true);
    SelectThis();
    ChangePlayer();
    OnClickThis();
    playParticles();
}

void ShopButtonScript::ShowToast() {
    const ShopManager* shop = Shop();
    if (shop && shop->toast) shop->toast->showToastAnim(kInsufficientCoins);
}

void ShopButtonScript::playParticles() {
    const ShopManager* shop = Shop();
    if (shop && shop->buyParticles) shop->buyParticles->Play();
}

void ShopButtonScript::UnPickAll() {
    const engine::Transform* list = transform().parent();
    if (!list) return;
    for (const engine::Transform* child : list->children())
        if (auto* other = child->gameObject()->GetComponent<ShopButtonScript>(); other && other->isPicked) {
            other->isPicked = false;
            other->SetColorState();
        }
}

// The flags are reached through the buttons, each by its own index, so only cars with a button
// under the same parent are cleared.
void ShopButtonScript::UnSelectAll() {
    const engine::Transform* list = transform().parent();
    if (!list) return;
    for (const engine::Transform* child : list->children())
        if (auto* other = child->gameObject()->GetComponent<ShopButtonScript>(); other && other->isSelected()) {
            other->setIsSelected(false);
            other->SetColorState();
        }
}

// The picked tint wins over the other two. The colour is not polled, so call this after isPicked
// or the unlocked flag changes.
void ShopButtonScript::SetColorState() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    image->color = isUnlocked() ? kOwned : kLocked;
    if (isPicked) image->color = kPicked;
}

}  // namespace zestrun
