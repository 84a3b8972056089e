#include "game/ui/popup.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace zestrun {

void Popup::Start() { animator_ = GetComponent<engine::Animator>(); }

engine::Animator* Popup::animator() {
    // A popup opened before its first frame (the scene start opens some)
    // finds its animator on the spot.
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    return animator_.get();
}

void Popup::OpenPopup() {
    if (engine::Animator* a = animator()) a->Play("PopupFader");
}

void Popup::ClosePopup() {
    if (engine::Animator* a = animator()) a->Play("PopupFaderOut");
}

bool Popup::IsOpen(const engine::GameObject& panel) {
    const auto* group = panel.GetComponent<engine::CanvasGroup>();
    return group && group->alpha == 1.0f;
}

}  // namespace zestrun
