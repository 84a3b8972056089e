// Accessibility: the player's comfort modes, one engine-wide answer each.
//
// The game sets them from its stored settings at start-up and when the
// player flips a toggle; anything that moves or flashes the picture asks
// before it does:
//   - reducedMotion: no camera shake, no flashes, popups and buttons that
//     ease in without overshooting; everything as usual when off.
//   - colourBlind: what tells the player's colour from the others wears a
//     pattern as well as a hue (the renderer stripes the materials that ask
//     for it), so the one rule of the road reads without colour vision.
// Both are off until set, in each run: they are the run's part (engine::
// Services keeps them). Main thread only, like everything that reads them.
#pragma once

namespace engine {

struct ComfortModes {
    bool reducedMotion = false;
    bool colourBlind = false;
};

struct Accessibility {
    static bool reducedMotion();
    static void setReducedMotion(bool on);
    static bool colourBlind();
    static void setColourBlind(bool on);
};

}  // namespace engine
