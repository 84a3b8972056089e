// Popup: a panel that fades in and out.
//
// The panel carries a canvas group and an animator with the states
// "PopupFader" (fades in and ends with the group opacity at exactly 1) and
// "PopupFaderOut" (fades out). There is no open flag: a popup is open when
// its group opacity is exactly 1.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
}

namespace zestrun {

class Popup final : public engine::Cloneable<Popup, engine::Behaviour> {
public:
    void Start() override;
    void OpenPopup();   // plays "PopupFader"
    void ClosePopup();  // plays "PopupFaderOut"

    static bool IsOpen(const engine::GameObject& panel);  // group opacity exactly 1

private:
    engine::Animator* animator();
    engine::Handle<engine::Animator> animator_;  // looked up when the popup starts
};

}  // namespace zestrun
