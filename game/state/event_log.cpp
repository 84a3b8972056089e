/*
 * Sends the event name to analytics first, then to the game log, prefixed "Event Log : ".
 */
#include "game/state/event_log.h"

#include <string>

#include "engine/core/log.h"
#include "engine/system/analytics.h"

namespace zestrun {

void LogEvent(std::string_view eventName) {
    engine::Analytics::LogEvent(eventName);
    engine::LogGame("Event Log : " + std::string(eventName));
}

}  // namespace zestrun
