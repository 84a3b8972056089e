// What the window shows when something happens in play: sparkles for a coin,
// which flies to the balance and counts into the streak ("+3", "x3 COMBO"),
// a burst for a bumped block, whose drawn shape is knocked away spinning, a
// flash at a crash, confetti at every finish, "GO" when a run starts (a bonus
// level says so), and the car's dust and speed lines from where it is each
// frame. Visual only (engine/render/visual_effects.h): nothing here changes
// the game, and headless each call returns at once.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Engine;
class MeshRenderer;
}  // namespace engine

namespace zestrun {

void ShowCoinTaken(engine::Engine& engine, engine::Vector3 coin);
void ShowBump(engine::MeshRenderer& block, engine::Vector3 point);
void ShowCrash(engine::Vector3 point);
void ShowFinish(engine::Vector3 line, float roadWidth);
void ShowRunStart(bool bonusLevel);
void ShowDriving(engine::Vector3 car, bool running);

}  // namespace zestrun
