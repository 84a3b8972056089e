/*
 * Answers console queries about the shop by reading the live objects, changing none of them. The
 * verb and the field each look the shop up through LiveShop when asked, so no pointer is kept from
 * one query to the next. Describe takes labels and flags from the widgets themselves, while price,
 * unlocked and selected come through each button from the player record.
 */
#include "game/shop/shop_verbs.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/shop/shop_button_script.h"
#include "game/shop/shop_manager.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using Json = nlohmann::ordered_json;

// The scene's shop: the one on the shop screen, shown or not.
ShopManager* LiveShop() {
    const engine::Engine* live = engine::Engine::Current();
    // A missing engine, panel or manager ends in null, which the callers turn into a failure or an
    // empty field.
    const engine::GameObject* panel = live ? live->FindIncludingInactive("ShopPanel") : nullptr;
    return panel ? panel->GetComponent<ShopManager>() : nullptr;
}

Json NameOf(const engine::Transform* t) { return t ? Json(t->gameObject()->name()) : Json(); }

Json Describe(const ShopManager& shop) {
    Json cars = Json::array();
    if (shop.Content)
        for (const engine::Transform* child : shop.Content->transform().children()) {
            const auto* button = child->gameObject()->GetComponent<ShopButtonScript>();
            if (!button) continue;
            cars.push_back({{"button", child->gameObject()->name()},
                            {"price", button->Price()},
                            {"unlocked", button->isUnlocked()},
                            {"selected", button->isSelected()},
                            {"picked", button->isPicked}});
        }
    Json action;
    // The action stays JSON null when the button's handle is empty; with a button but no label
    // text, only the label is null.
    if (const engine::Button* b = shop.SelectButton.get()) {
        const engine::Transform* first = b->transform().GetChild(0);
        const auto* label = first ? first->gameObject()->GetComponent<engine::Text>() : nullptr;
        // The two flags are separate: OnEnable clears interactable, while active is also false
        // whenever the shop panel is hidden.
        action = {{"label", label ? Json(label->text) : Json()},
                  {"interactable", b->interactable},
                  {"active", b->gameObject()->activeInHierarchy()}};
    }
    Json price;
    if (const engine::Text* t = shop.RequirementText.get())
        price = {{"text", t->text}, {"visible", t->gameObject()->activeInHierarchy()}};
    // The model is read as the last child because PutModelInto adds the new copy behind the old
    // one, which stays until the frame ends.
    const engine::Transform* container = shop.playerContainer ? &shop.playerContainer->transform() : nullptr;
    const engine::Transform* stand = shop.PlayerParent ? shop.PlayerParent->transform().GetChild(0) : nullptr;
    return {{"cars", std::move(cars)},
            {"action", std::move(action)},
            {"price", std::move(price)},
            {"balance", shop.AvailableCoinsText ? Json(shop.AvailableCoinsText->text) : Json()},
            {"model", container ? NameOf(container->GetChild(container->childCount() - 1)) : Json()},
            {"preview", stand ? NameOf(stand->GetChild(0)) : Json()}};
}

}  // namespace

void AddShopVerbs(engine::Console& console) {
    console.Add("shop", "shop", [](const ConsoleArgs& a) {
        if (!a.empty()) return ConsoleReply::Fail("usage: shop");
        const ShopManager* shop = LiveShop();
        if (!shop) return ConsoleReply::Fail("no shop in the scene");
        return ConsoleReply::Value(Describe(*shop));
    });
    console.AddField("ShopManager.PlayerIndex", []() -> std::optional<Json> {
        const ShopManager* shop = LiveShop();
        // An empty answer means no shop; a shop without a record still answers 0.
        if (!shop) return std::nullopt;
        return Json(shop->PlayerIndex());
    });
}

}  // namespace zestrun
