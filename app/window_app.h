// The windowed game: the Application's frames in a desktop window.
//
// Opens the window and its renderer, then runs one frame per displayed
// frame with the real clock: events in, the engine's frame, the drawing,
// present. With --script the console's verbs drive the window instead, one
// fixed frame time per frame (the same as headless, so a scripted run
// replays), paced to real time so it can be watched; the verb `shot FILE`
// writes the frame on screen as PNG. F3 shows frame times, F12 saves a
// screenshot into the data folder.
#pragma once

#include "app/options.h"

namespace zestrun {

// Exit codes: 0 after a normal quit, 1 when the game could not start or a
// script command failed, 2 when there is no display.
int RunWindowed(const Options& options);

}  // namespace zestrun
