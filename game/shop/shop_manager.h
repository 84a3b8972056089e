// ShopManager: the car shop's screen, one per scene.
//
// It lives on the shop screen, so its enable and disable steps run each time
// the screen is shown or hidden, and its Start the first time it is shown.
// It owns what the car buttons share: the action button below the preview,
// the price label, the list of buttons, the coin balance, the purchase
// sparkle, the showroom and, per car (by car index), the model template and
// the thumbnail's sprite name. It also puts the stored car into the running
// game's player object (SetPlayer): the game controller asks for it at every
// scene start, long before the screen is first shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/state/run_state.h"

namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

namespace zestrun {

class CoinsManager;
class PlayerDataManager;
class SoundManager;
class ToastScript;

class ShopManager final : public engine::Cloneable<ShopManager, engine::Behaviour> {
public:
    static constexpr int kThumbnailPixels = 256;

    engine::Handle<engine::Button> SelectButton;          // the action button; its first child carries the label
    engine::Handle<engine::Text> RequirementText;         // the price of the car tapped; shown for locked cars
    engine::Handle<engine::GameObject> Content;           // parent of the car buttons, in car order
    engine::Handle<engine::GameObject> playerContainer;   // the running game's car; its last child is the model
    engine::Handle<engine::GameObject> PlayerParent;      // the showroom: first child, then the preview model
    engine::Handle<engine::Text> AvailableCoinsText;      // the balance on the shop screen
    engine::Handle<engine::ParticleSystem> buyParticles;  // played after a purchase
    std::vector<engine::Handle<engine::GameObject>> playerprefebs;  // the car model templates, by car index
    std::vector<std::string> PlayerPrefebImages;                    // the thumbnails' sprite names, by car index
    engine::Handle<RunState> run;                                   // handed by the scene builder, as is the toast
    engine::Handle<ToastScript> toast;                              // says why a car cannot be bought
    engine::Handle<CoinsManager> wallet;                            // pays for the cars; handed by the scene builder
    engine::Handle<PlayerDataManager> data;                         // the record: the car in use, the cars
    engine::Handle<SoundManager> sound;                             // the engine loop of the car shown

    // CurrentPlayerIndex of the player record; writing it does not save the record.
    int PlayerIndex() const;
    void setPlayerIndex(int index);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // AvailableCoinsText shows "<sprite name=coin>" and the balance.
    void UpdateCoinsText();
    // Puts the model of the car in use into the player object.
    void SetPlayer();
    // Asks for every car's thumbnail while the screen is shown (it asks itself each time it is shown): the
    // models wear the theme's colours, so a new theme needs new pictures, and those drawn before come back from
    // the thumbnails' cache.
    void RequestThumbnails();

private:
    void SetShopButtons();  // each button gets its car's template and thumbnail
};

// The model swap: a copy of `model` replaces the last child of `container` (the model in use) at that child's
// place, upright in the world. The old model goes at the end of the frame, so within this frame the new copy is
// the last child already.
void PutModelInto(engine::GameObject& container, const engine::GameObject& model);

}  // namespace zestrun
