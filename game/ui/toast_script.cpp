/*
 * Sets the label, plays the show animation and schedules the hide by a delayed call. A missing
 * label or animator skips just its own step.
 */
#include "game/ui/toast_script.h"

#include "engine/anim/animator.h"
#include "engine/ui/graphic.h"

namespace zestrun {
namespace {
constexpr engine::DelayedCall<ToastScript> kHideToastAnim{"hideToastAnim", &ToastScript::hideToastAnim};
}

void ToastScript::Start() { animator_ = GetComponent<engine::Animator>(); }

engine::Animator* ToastScript::animator() {
    // A message shown before Start has run finds its animator here.
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    return animator_.get();
}

void ToastScript::showToastAnim(const std::string& msg) {
    if (lblText) lblText->text = msg;
    if (engine::Animator* a = animator()) a->Play("ShowToast");
    Invoke(kHideToastAnim, 3.0f);
}

void ToastScript::hideToastAnim() {
    if (engine::Animator* a = animator()) a->Play("HideToast");
}

}  // namespace zestrun
