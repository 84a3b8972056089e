// The game's analytics events: each goes to the analytics service and to the game's log.
#pragma once

#include <string_view>

namespace zestrun {

void LogEvent(std::string_view eventName);

}  // namespace zestrun
