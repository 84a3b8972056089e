// The update and news prompts of "GameScene": the update manager on a canvas
// of its own, drawn and hit above every other screen, with its two prompts.
// Every control is named after the field that holds it (`_updateActionBtn`,
// `_newsActionBtn`, ...), so the console can reach it by name.
#pragma once

#include "engine/core/engine.h"
#include "game/assets/game_assets.h"

namespace zestrun {

// The version number of this build, compared with the remote minimum and
// latest versions: raise it with every release.
inline constexpr int kBuildVersion = 1;

// Above every other canvas: the game's screens (0 and 1), and the ad card and
// the desktop's share sheet (1000), so nothing ever covers a forced update.
inline constexpr int kUpdateCanvasOrder = 2000;

// Builds the canvas, the manager and its prompts; they live across scene loads, so once per engine.
void BuildUpdatePrompts(engine::Engine& engine, const GameAssets& assets);

}  // namespace zestrun
