// The parts of the game controller, each in a file pair of its own, on the "GameManager" object of each scene.
//
//   Progress      the level and the other progress keys (game/state/progress.h)
//   RunState      the flags of the run (game/state/run_state.h)
//   GameRun       the run: scene start, play, finish, crash, continue, pause, next level, the keys
//   Menus         every screen and every open and close
//   ThemePainter  the colour themes and the three shared materials
//   Links         the store, the rating, the share, the privacy policy
//   AdRewards     the rewarded videos' offers and what they pay
#pragma once

#include "engine/core/game_object.h"

namespace zestrun {

class AdRewards;
class GameRun;
class Links;
class Menus;
class Progress;
class RunState;
class ThemePainter;

struct GameParts {
    Progress* progress = nullptr;
    RunState* run = nullptr;
    GameRun* game = nullptr;
    Menus* menus = nullptr;
    ThemePainter* themes = nullptr;
    Links* links = nullptr;
    AdRewards* rewards = nullptr;
};

// Attaches every part to `object` and hands each the others it works with.
GameParts AddGameParts(engine::GameObject& object);

}  // namespace zestrun
