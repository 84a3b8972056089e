// The shop screen's content, built into the bare "ShopPanel" of the screens.
//
// From the top: the balance, the showroom (a 3D stage turning the car
// tapped last, with the purchase sparkle), the action button with the price
// of a locked car on it, and the scrolling list of car buttons, three to a
// row ("CarButton0", "CarButton1", ...: unique names the console's `tap`
// reaches). The shop manager sits on the panel itself, so showing and hiding
// the panel runs its enable and disable steps.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "game/assets/car_models.h"

namespace zestrun {

class PlayerDataManager;
class ShopManager;
class SoundManager;

struct ShopScreenRefs {
    engine::GameObject* panel = nullptr;   // the shop screen ("ShopPanel"), inactive
    engine::GameObject* player = nullptr;  // the running game's car: its last child is the model
    const CarModels* cars = nullptr;       // the models, in car order
    engine::MaterialRef paint;             // the player material
    PlayerDataManager* data = nullptr;     // the record: the cars, their prices, the balance
    SoundManager* sound = nullptr;         // the engine loop each car's button plays
};

// Builds the content and the car templates and returns the shop manager for the game controller's
// `shopManager`; the thumbnails are asked for when the screen is first shown.
ShopManager* BuildShopScreen(engine::Engine& engine, const ShopScreenRefs& refs);

// The sprite name of car i's thumbnail.
std::string CarThumbnailName(std::size_t car);

}  // namespace zestrun
