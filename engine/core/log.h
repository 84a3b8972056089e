// Log: one line per message, to standard error and to an in-memory tail.
//
// Engine and platform lines carry a subsystem tag ("STORE: database opened");
// the game's own lines are written verbatim, exactly as the game words them.
// The in-memory tail lets the headless console hand back the lines written
// since it last asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view tag, std::string_view message);         // "TAG: message"
void LogWarning(std::string_view tag, std::string_view message);  // "TAG: WARNING: message"
void LogError(std::string_view tag, std::string_view message);    // "TAG: ERROR: message"
void LogGame(std::string_view line);                               // the game's own line, verbatim

// Lines written since the previous call (at most the last 10,000).
std::vector<std::string> TakeLogLines();

// Standard error is the default; tests and benchmarks may silence it.
void SetLogToStderr(bool enabled);

}  // namespace engine
