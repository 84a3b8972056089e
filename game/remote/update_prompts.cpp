#include "game/remote/update_prompts.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/icons.h"
#include "game/remote/update_game_manager.h"
#include "game/ui/ui_kit.h"

namespace zestrun {
namespace {

using engine::Vector2;

constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
// Darker than a popup's dim: the game behind a prompt is out of reach.
constexpr engine::Color kShade = engine::Color::FromBytes(10, 12, 24, 215);

// A full-screen layer that shades the game and takes every tap that misses its card.
engine::GameObject* Dialog(UiKit& ui, engine::GameObject* canvas, const std::string& name) {
    engine::GameObject* dialog = ui.Layer(canvas, name);
    dialog->AddComponent<engine::Image>()->color = kShade;
    return dialog;
}

std::function<void()> Hide(engine::Handle<engine::GameObject> object) {
    return [object] {
        if (object) object->SetActive(false);
    };
}

void UpdateDialog(UiKit& ui, engine::GameObject* canvas, UpdateGameManager& m) {
    engine::GameObject* dialog = Dialog(ui, canvas, "_updateDialog");
    engine::GameObject* card =
        ui.Panel(dialog, "UpdateCard", kCenter, {0, 0}, {900, 880}, UiStyle::kCard, 56)->gameObject();
    ui.Label(card, "Title", "UPDATE", kTop, {0, -110}, {820, 120}, 76, UiStyle::kInk, true);
    m._updateText = ui.Label(card, "_updateText", "", kCenter, {0, 70}, {800, 330}, 54);
    // The manager wires the update button for the prompt it shows.
    m._updateActionBtn =
        ui.Button(card, "_updateActionBtn", "UPDATE", kBottom, {0, 280}, {560, 150}, UiStyle::kGood, nullptr);
    m._updateCloseBtn = ui.Button(card, "_updateCloseBtn", "LATER", kBottom, {0, 105}, {400, 110}, UiStyle::kInk,
                                  Hide(engine::Handle<engine::GameObject>(dialog)));
    m._updateDialog = dialog;
}

void NewsDialog(UiKit& ui, engine::GameObject* canvas, UpdateGameManager& m) {
    engine::GameObject* dialog = Dialog(ui, canvas, "_newsDialog");
    engine::GameObject* card =
        ui.Panel(dialog, "NewsCard", kCenter, {0, 0}, {940, 1300}, UiStyle::kCard, 56)->gameObject();
    ui.Label(card, "Title", "NEWS", kTop, {0, -100}, {700, 110}, 70, UiStyle::kInk, true);
    // The picture keeps its proportions inside the frame; until it arrives the frame is plain white.
    engine::Image* picture = ui.Panel(card, "_newsImage", kCenter, {0, 20}, {860, 860}, UiStyle::kPaper, 24);
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    m._newsImage = picture;
    // The manager wires the news button once the picture is in.
    m._newsActionBtn =
        ui.Button(card, "_newsActionBtn", "OPEN", kBottom, {0, 110}, {520, 140}, UiStyle::kPrimary, nullptr);
    // A way out that the manager does not wire: the news is never forced on the player.
    engine::Button* close = ui.Button(card, "NewsCloseBtn", "", kTopRight, {-80, -80}, {110, 110}, UiStyle::kInk,
                                      Hide(engine::Handle<engine::GameObject>(dialog)));
    ui.Icon(close->gameObject(), "Icon", engine::icons::kClose, {0.5f, 0.5f}, {0, 0}, 64, UiStyle::kPaper);
    m._newsDialog = dialog;
}

}  // namespace

void BuildUpdatePrompts(engine::Engine& engine, const GameAssets& assets) {
    UiKit ui(engine);
    // The manager's own object is the prompts' canvas: it survives the loads with them.
    engine::GameObject* canvas = ui.Canvas("UpdateGameManager", kUpdateCanvasOrder);
    // A prompt arriving mid-run takes every tap: the car does not steer under it.
    canvas->GetComponent<engine::Canvas>()->modal = true;
    auto* manager = canvas->AddComponent<UpdateGameManager>();
    manager->currentVersion = kBuildVersion;
    manager->remoteService = {
        .address = assets.settings.remoteConfigUrl,
        .timeoutSeconds = assets.settings.remoteTimeoutSeconds,
        .cacheFile = assets.dataDir.empty() ? std::filesystem::path() : engine::RemoteConfigCacheFile(assets.dataDir),
        .userAgent = assets.userAgent};
    UpdateDialog(ui, canvas, *manager);
    NewsDialog(ui, canvas, *manager);
}

}  // namespace zestrun
