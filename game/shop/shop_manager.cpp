/*
 * Fills the shop screen from the player record and the per-car lists, and puts the stored car's
 * model into the player object. The car index ties these together: position i among the buttons,
 * in playerprefebs and in PlayerPrefebImages means the same car. Start does the wiring that is
 * needed once, while OnEnable repeats at each showing what may have changed since, such as the
 * balance. SetPlayer relies on neither and can run before both.
 */
#include "game/shop/shop_manager.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/thumbnails.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/audio/sound_manager.h"
#include "game/shop/shop_button_script.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/ui/toast_script.h"

namespace zestrun {

void PutModelInto(engine::GameObject& container, const engine::GameObject& model) {
    engine::Transform& parent = container.transform();
    // The model in use is looked up before Instantiate: the copy becomes the last child, so a
    // later lookup would find the copy and destroy that instead.
    engine::Transform* old = parent.GetChild(parent.childCount() - 1);
    engine::GameObject* copy = container.engine().Instantiate(model, &parent);
    if (!old) return;  // nothing to replace: the copy keeps the template's own placement
    copy->transform().setPosition(old->position());
    copy->transform().setRotation(engine::Quaternion::identity());
    container.engine().Destroy(old->gameObject());
}

// Without a record this reads as 0, which callers cannot tell from car 0.
int ShopManager::PlayerIndex() const { return data ? data->_PlayerData.CurrentPlayerIndex : 0; }

void ShopManager::setPlayerIndex(int index) {
    if (data) data->_PlayerData.CurrentPlayerIndex = index;
}

void ShopManager::Start() {
    ZESTRUN_ASSERT(run && wallet && toast && data,
                   "the shop is not wired: the scene builder hands it the run state, the wallet and the toast, and "
                   "BuildShopScreen the record (ShopScreenRefs::data)");
    SetShopButtons();
    if (SelectButton) SelectButton->gameObject()->SetActive(false);
    if (RequirementText) RequirementText->gameObject()->SetActive(false);
    SetPlayer();
    engine::LogGame(run && run->isGameRunning ? "True" : "False");
}

void ShopManager::OnEnable() {
    RequestThumbnails();  // drawn before this frame shows the screen; the ones drawn before come from the cache
    // Each showing begins with the action button not pressable, whatever state the last showing
    // left; hiding it happens only once, in Start.
    if (SelectButton) SelectButton->interactable = false;
    UpdateCoinsText();
    if (!sound) return;
    sound->SetEnginePitch(0.75f);
    sound->PlayEngineSound(PlayerIndex());
}

void ShopManager::OnDisable() {
    // Closing the shop after a crash silences the engine the shop started: no car runs any more.
    if (!run || !run->isGameover || !sound) return;
    sound->StopMusic();
}

void ShopManager::UpdateCoinsText() {
    if (AvailableCoinsText && wallet)
        AvailableCoinsText->text = "<sprite name=coin>" + std::to_string(wallet->GetAvailableCoins());
}

void ShopManager::SetPlayer() {
    const int index = PlayerIndex();
    // With three templates the indices 0 to 2 pass; -1, 3 or an empty handle end in the warning,
    // and the range is tested before the list is read.
    if (index < 0 || index >= static_cast<int>(playerprefebs.size()) || !playerprefebs[index]) {
        // A record naming a car this build has no model for keeps the model in place rather than fail.
        engine::LogWarning("SHOP", "no car model " + std::to_string(index) + " of " +
                                       std::to_string(playerprefebs.size()) + "; the car keeps its model");
        return;
    }
    if (playerContainer) PutModelInto(*playerContainer, *playerprefebs[index]);
}

void ShopManager::SetShopButtons() {
    if (!Content) return;
    const engine::Transform& list = Content->transform();
    for (int i = 0; i < list.childCount(); ++i) {
        engine::GameObject* child = list.GetChild(i)->gameObject();
        // Position i also counts children without a ShopButtonScript, so one of those does not
        // shift the cars after it. Positions past the end of a list get nothing from that list.
        if (auto* button = child->GetComponent<ShopButtonScript>();
            button && i < static_cast<int>(playerprefebs.size()))
            button->CarPrefeb = playerprefebs[i];
        const engine::Transform* frame = child->transform().GetChild(0);
        const engine::Transform* picture = frame ? frame->GetChild(0) : nullptr;
        engine::Image* image = picture ? picture->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (image && i < static_cast<int>(PlayerPrefebImages.size())) image->sprite = PlayerPrefebImages[i];
    }
}

void ShopManager::RequestThumbnails() {
    if (!isActiveAndEnabled()) return;  // asked again when the screen is next shown
    // The shorter list sets the end, since a request needs both a model and a sprite name.
    for (std::size_t i = 0; i < playerprefebs.size() && i < PlayerPrefebImages.size(); ++i)
        if (playerprefebs[i])
            engine::Thumbnails::Request(PlayerPrefebImages[i], playerprefebs[i].get(), kThumbnailPixels);
}

}  // namespace zestrun
