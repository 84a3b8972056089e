/*
 * Shows a waiting share request as a modal sheet and clears the request once the player has
 * answered. Update drives it: it opens the sheet when a request waits and none is on screen, and
 * closes it when closeRequested_ is set. The backdrop and both buttons only set that flag, so the
 * sheet is torn down by the next Update and not inside a click's own callback.
 */
#include "app/share_chooser.h"

#include "engine/core/log.h"
#include "engine/system/os_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/ui/ui_kit.h"

namespace zestrun {

void ShareChooser::Update(engine::Engine& engine, engine::InputSystem* input) {
    // root_ is tested first, so the key is taken from the queue only while the sheet is open.
    if (root_ && input && input->TakeQueuedKey(engine::Key::Escape)) closeRequested_ = true;
    if (closeRequested_) {
        Close(engine);
        return;
    }
    // A scene load or a restart of the game takes the chooser's objects with
    // it; a share still waiting brings it back.
    if (!root_ && os_.pendingShare()) Open(engine, *os_.pendingShare());
}

void ShareChooser::Open(engine::Engine& engine, const engine::ShareRequest& request) {
    UiKit ui(engine);
    engine::GameObject* canvas = ui.Canvas("ShareChooser", kSortingOrder);
    canvas->GetComponent<engine::Canvas>()->modal = true;
    engine.DontDestroyOnLoad(canvas);
    root_ = canvas;
    // The dimmed backdrop takes the taps that miss the sheet: a tap on it cancels, as on a phone.
    engine::GameObject* backdrop = ui.Layer(canvas, "ShareBackdrop");
    backdrop->AddComponent<engine::Image>()->color = UiStyle::kDim;
    backdrop->AddComponent<engine::Button>()->onClick.AddListener([this] { closeRequested_ = true; });

    const engine::Vector2 bottom{0.5f, 0.0f};
    engine::GameObject* sheet = ui.Panel(canvas, "ShareSheet", bottom, {0, 400}, {1000, 760}, UiStyle::kCard, 56.0f)
                                    ->gameObject();
    ui.Label(sheet, "ShareTitle", request.chooserTitle, {0.5f, 1.0f}, {0, -90}, {900, 100}, 64, UiStyle::kInk, true);
    engine::GameObject* preview =
        ui.Panel(sheet, "SharePreview", {0.5f, 1.0f}, {0, -310}, {900, 280}, engine::Color::FromBytes(232, 236, 245),
                 28.0f)
            ->gameObject();
    engine::Text* text = ui.Label(preview, "ShareText", request.text, {0.5f, 0.5f}, {0, 0}, {840, 240}, 40);
    text->align = engine::TextAlign::Left;
    // The request is captured by value because the click comes long after Open has returned. The
    // sheet closes whether or not the copy succeeds.
    ui.Button(sheet, "ShareCopy", "COPY", bottom, {-230, 130}, {400, 130}, UiStyle::kAccent, [this, request] {
        if (copy_(request.text)) engine::Log("OS", "the shared text is on the clipboard");
        closeRequested_ = true;
    });
    ui.Button(sheet, "ShareCancel", "CANCEL", bottom, {230, 130}, {400, 130}, UiStyle::kDanger,
              [this] { closeRequested_ = true; });
}

void ShareChooser::Close(engine::Engine& engine) {
    closeRequested_ = false;
    // Without this the next Update would find the request still waiting and open the sheet again.
    os_.ClearPendingShare();
    if (root_) engine.Destroy(root_.get());
    root_ = nullptr;
}

}  // namespace zestrun
