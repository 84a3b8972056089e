/*
 * Passes the game's events to the current engine's log, looked up afresh on each call.
 */
#include "engine/system/analytics.h"

#include "engine/core/engine.h"
#include "engine/system/analytics_log.h"

namespace engine {
namespace {

AnalyticsLog* CurrentLog() {
    const Engine* engine = Engine::Current();
    return engine ? engine->services().analytics : nullptr;
}

}  // namespace

bool Analytics::isOpen() {
    const AnalyticsLog* log = CurrentLog();
    return log && log->isOpen();
}

void Analytics::LogEvent(std::string_view name) {
    // A log was found, so a current engine exists and its clock can be read without another null
    // test.
    if (AnalyticsLog* log = CurrentLog()) log->LogEvent(name, Engine::Current()->clock().realtimeSinceStartup);
}

std::vector<std::string> Analytics::TakeEvents() {
    AnalyticsLog* log = CurrentLog();
    return log ? log->TakeEvents() : std::vector<std::string>{};
}

}  // namespace engine
