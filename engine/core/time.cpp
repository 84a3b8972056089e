/*
 * Forwards the game's static time calls to the clock of whichever engine is current, narrowing its
 * doubles to float, so a current engine must exist before a call.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {
namespace {
Clock& C() { return Engine::Current()->clock(); }
}  // namespace

float Time::deltaTime() { return static_cast<float>(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float Time::smoothDeltaTime() { return static_cast<float>(C().smoothDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
// The floor keeps the step above zero: a request of 0 or -1 is stored as 0.0001.
void Time::setFixedDeltaTime(float seconds) { C().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::timeScale() { return static_cast<float>(C().timeScale); }
void Time::setTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
// Switches on inFixedStep just as deltaTime() does, so both agree inside a step.
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
std::int64_t Time::frameCount() { return C().frameCount; }

}  // namespace engine
