// Analytics: named custom events of the game, logged to the current
// engine's AnalyticsLog (analytics_log.h: appended to analytics.jsonl in the
// data folder and kept in memory for the console).
//
// "time" is realtimeSinceStartup of the current engine. With no log (no
// engine, or an engine made without services) events are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Analytics {
    static bool isOpen();  // a file is receiving the events
    static void LogEvent(std::string_view name);
    // Events since the previous call.
    static std::vector<std::string> TakeEvents();
};

}  // namespace engine
