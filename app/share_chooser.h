// ShareChooser: the share sheet of a desktop (and of a browser without one of
// its own), drawn in the game's window.
//
// A phone answers a share with its chooser of apps under the title the game
// gives. A desktop has no apps to hand a text to, so this chooser, under the
// same title, shows the text and offers what a desktop can do with it: copy
// it to the clipboard. The platform's backend keeps the request for it
// (engine::PendingShares). It opens over every other screen as soon as the game
// asks to share, takes every tap while open, and closes with "Copy",
// "Cancel" or the back key (which then never reaches the game).
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/system/input.h"
#include "engine/system/os_services.h"

namespace zestrun {

class ShareChooser final {
public:
    using Copy = std::function<bool(const std::string&)>;  // true when the clipboard took the text
    ShareChooser(engine::PendingShares& os, Copy copy) : os_(os), copy_(std::move(copy)) {}

    // Before each frame of the game, after the window's events are queued.
    void Update(engine::Engine& engine, engine::InputSystem* input);
    bool open() const { return static_cast<bool>(root_); }

    static constexpr int kSortingOrder = 1000;  // above every screen of the game

private:
    void Open(engine::Engine& engine, const engine::ShareRequest& request);
    void Close(engine::Engine& engine);

    engine::PendingShares& os_;
    Copy copy_;
    engine::Handle<engine::GameObject> root_;
    bool closeRequested_ = false;
};

}  // namespace zestrun
