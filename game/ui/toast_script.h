// ToastScript: a short message that shows for 3 seconds.
//
// Each message schedules its own hide; nothing cancels an earlier hide, so a
// second message shown 2 s after the first is hidden 1 s later by the
// first one's hide.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace zestrun {

// The toast shown when a link finds nothing on this machine to open it.
inline constexpr const char* kLinkFailedToast = "Sorry, the page could not be opened!";

class ToastScript final : public engine::Cloneable<ToastScript, engine::Behaviour> {
public:
    engine::Handle<engine::Text> lblText;  // the toast's label

    void Start() override;
    void showToastAnim(const std::string& msg);  // shows msg; hides it 3 s later (game time)
    void hideToastAnim();                        // plays "HideToast"

private:
    engine::Animator* animator();
    engine::Handle<engine::Animator> animator_;  // looked up when the toast starts
};

}  // namespace zestrun
