#include "game/shop/shop_screen.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_view.h"
#include "engine/render/particle_system.h"
#include "engine/ui/icons.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sound_manager.h"
#include "game/shop/car_button_look.h"
#include "game/shop/shop_button_script.h"
#include "game/shop/shop_manager.h"
#include "game/state/player_data_manager.h"
#include "game/ui/ui_kit.h"

namespace zestrun {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr float kTurnSeconds = 12.0f;  // one slow turn of the showroom's stand

// The list: three buttons to a row; two rows show at once.
constexpr int kColumns = 3;
constexpr Vector2 kCarButton{300.0f, 270.0f};
constexpr float kGap = 30.0f;
constexpr Vector2 kListSize{kColumns * kCarButton.x + (kColumns - 1) * kGap, 2 * kCarButton.y + kGap};

// The showroom's stand turns about y, for as long as the screen shows.
std::shared_ptr<engine::AnimatorController> Turn() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states.push_back(engine::Looping(
        engine::Move("Turn", "", engine::AnimProperty::LocalEuler, {0, 0, 0}, {0, 360, 0}, kTurnSeconds)));
    c->defaultState = "Turn";
    return c;
}

// The 3D stage: "PlayerParent" with the turning stand first (the preview goes on it), a plinth and the
// purchase sparkle.
GameObject* Showroom(engine::Engine& engine, UiKit& ui, GameObject* panel, ShopManager& shop) {
    GameObject* card =
        ui.Panel(panel, "Showroom", kTop, {0, -540}, {960, 580}, engine::Color::FromBytes(226, 232, 243), 48)
            ->gameObject();
    GameObject* stage = ui.Layer(card, "PlayerParent");
    auto* view = stage->AddComponent<engine::ModelView>();
    view->target = {0.0f, 0.55f, 0.0f};
    view->distance = 6.4f;
    view->pitch = 17.0f;
    view->yaw = 180.0f;  // facing the car's front before the stand turns it
    view->fieldOfView = 28.0f;

    GameObject* stand = engine.CreateObject("Stand", &stage->transform());
    stand->AddComponent<engine::Animator>()->controller = Turn();

    GameObject* plinth = engine.CreateObject("Plinth", &stage->transform());
    plinth->transform().setLocalPosition({0.0f, -0.05f, 0.0f});
    plinth->transform().setLocalScale({3.2f, 0.1f, 3.2f});
    auto* disc = plinth->AddComponent<engine::MeshRenderer>();
    disc->mesh = engine::MeshKind::Cylinder;
    disc->sharedMaterial = std::make_shared<engine::Material>("Plinth", engine::Color::FromBytes(250, 251, 255));

    GameObject* sparkle = engine.CreateObject("BuyParticles", &stage->transform());
    sparkle->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    auto* particles = sparkle->AddComponent<engine::ParticleSystem>();
    particles->duration = 0.35f;
    particles->lifetime = 1.0f;
    particles->rate = 170.0f;
    particles->speed = 3.6f;
    particles->size = 0.14f;
    particles->startColor = engine::Color::FromBytes(255, 205, 60);
    shop.buyParticles = particles;
    return stage;
}

// The action button; the price of a locked car sits on it, coin first, while its own label is empty.
void ActionButton(UiKit& ui, GameObject* panel, ShopManager& shop) {
    engine::Button* action =
        ui.Button(panel, "SelectButton", "Select", kTop, {0, -960}, {520, 140}, UiStyle::kGood, nullptr);
    shop.SelectButton = action;
    // The price starts right of the coin, so that no number of digits reaches under it.
    engine::Text* price = ui.Label(action->gameObject(), "RequirementText", "0", {0.5f, 0.5f}, {85, 0}, {290, 120}, 64,
                                   UiStyle::CaptionOn(UiStyle::kGood), true);
    price->align = engine::TextAlign::Left;
    auto* coin =
        ui.Element(price->gameObject(), "Coin", {0.0f, 0.5f}, {-45, 0}, {66, 66})->AddComponent<engine::Image>();
    coin->sprite = "coin";
    coin->raycastTarget = false;
    shop.RequirementText = price;
}

// After the frame (the thumbnail stays the first child's first child): a lock in the corner and the price
// on a tag, while the car is locked; CarButtonLook keeps them true to the record.
void CarBadges(UiKit& ui, GameObject* button, PlayerDataManager* data) {
    GameObject* lock = ui.Layer(button, "Lock");
    engine::Image* disc = ui.Panel(lock, "LockDisc", {1.0f, 1.0f}, {-42, -42}, {64, 64}, UiStyle::kInk, 32);
    disc->raycastTarget = false;
    ui.Icon(disc->gameObject(), "LockIcon", engine::icons::kPrivacy, {0.5f, 0.5f}, {0, 0}, 40, UiStyle::kPaper);
    engine::Image* tag = ui.Panel(lock, "PriceTag", {0.5f, 0.0f}, {0, 40}, {190, 58}, UiStyle::kPrimary, 29);
    tag->raycastTarget = false;
    engine::Text* price = ui.Label(tag->gameObject(), "PriceTagText", "<sprite name=coin>0", {0.5f, 0.5f}, {0, 0},
                                   {176, 54}, 40, UiStyle::kInk, true);
    auto* look = button->AddComponent<CarButtonLook>();
    look->button = button->GetComponent<ShopButtonScript>();
    look->data = data;
    look->lock = lock;
    look->tag = tag;
    look->price = price;
}

// One button per car, in car order: the tinted face, a frame, and the thumbnail on the frame.
GameObject* CarList(UiKit& ui, GameObject* panel, std::size_t cars, PlayerDataManager* data) {
    GameObject* viewport = ui.Element(panel, "CarList", kTop, {0, -1070 - kListSize.y / 2}, kListSize);
    viewport->AddComponent<engine::Image>()->color = {0, 0, 0, 0};  // takes the drags between the buttons
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();

    const int rows = static_cast<int>((cars + kColumns - 1) / kColumns);
    GameObject* content = ui.Element(viewport, "Content", kTop, {0, 0}, {0, 0});
    auto* rect = content->GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 1.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, rows * kCarButton.y + std::max(rows - 1, 0) * kGap};
    scroll->content = rect;

    for (std::size_t i = 0; i < cars; ++i) {
        const float column = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
        const Vector2 at{column * (kCarButton.x + kGap) + kCarButton.x / 2,
                         -(row * (kCarButton.y + kGap) + kCarButton.y / 2)};
        GameObject* button =
            ui.Panel(content, "CarButton" + std::to_string(i), {0.0f, 1.0f}, at, kCarButton, UiStyle::kPaper, 40)
                ->gameObject();
        button->AddComponent<engine::Button>();
        button->AddComponent<ShopButtonScript>()->data = data;
        GameObject* frame = ui.Element(button, "Frame", {0.5f, 0.5f}, {0, 0}, {kCarButton.x - 20, kCarButton.y - 20});
        auto* thumbnail = ui.Element(frame, "Thumbnail", {0.5f, 0.5f}, {0, 0}, {kCarButton.x - 20, kCarButton.y - 20})
                              ->AddComponent<engine::Image>();
        thumbnail->preserveAspect = true;
        thumbnail->raycastTarget = false;
        CarBadges(ui, button, data);
    }
    return content;
}

}  // namespace

std::string CarThumbnailName(std::size_t car) { return "car" + std::to_string(car); }

ShopManager* BuildShopScreen(engine::Engine& engine, const ShopScreenRefs& refs) {
    UiKit ui(engine);
    GameObject* panel = refs.panel;
    // First on the panel: its first showing starts the manager before the buttons, so the buttons find the
    // action button hidden and the car in use shows it again.
    auto* shop = panel->AddComponent<ShopManager>();
    shop->playerContainer = refs.player;
    shop->data = refs.data;
    shop->sound = refs.sound;

    shop->PlayerParent = Showroom(engine, ui, panel, *shop);
    // The balance sits in the showroom's corner, clear of the screen's title.
    GameObject* balance = ui.Panel(shop->PlayerParent->transform().parent()->gameObject(), "Balance", {1.0f, 1.0f},
                                   {-175, -65}, {310, 90}, UiStyle::kInk, 45)
                              ->gameObject();
    shop->AvailableCoinsText = ui.Label(balance, "AvailableCoinsText", "<sprite name=coin>0", {0.5f, 0.5f}, {0, 0},
                                        {290, 80}, 52, UiStyle::kPaper, true);
    ActionButton(ui, panel, *shop);
    const std::size_t cars = refs.cars ? refs.cars->cars.size() : 0;
    shop->Content = CarList(ui, panel, cars, refs.data);

    if (refs.cars)
        for (GameObject* model : BuildCarTemplates(engine, *refs.cars, refs.paint)) {
            const std::size_t i = shop->playerprefebs.size();
            shop->playerprefebs.emplace_back(model);
            shop->PlayerPrefebImages.push_back(CarThumbnailName(i));
        }
    return shop;
}

}  // namespace zestrun
