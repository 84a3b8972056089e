// What the window shows when something happens in play: a sparkle and a
// floating "+1" for a coin, a burst and a squash for a bumped block, a flash
// at a crash, confetti at every finish. Visual only (engine/render/
// visual_effects.h): nothing here changes the game, and headless each call
// returns at once.
#pragma once

#include "engine/core/math.h"

namespace engine {
class MeshRenderer;
}

namespace zestrun {

void ShowCoinTaken(engine::Vector3 coin);
void ShowBump(const engine::MeshRenderer& block, engine::Vector3 point);
void ShowCrash(engine::Vector3 point);
void ShowFinish(engine::Vector3 line, float roadWidth);

}  // namespace zestrun
