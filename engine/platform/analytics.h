// Analytics: named custom events, appended one JSON line each to
// analytics.jsonl in the data folder ({"time":..., "event":"..."}, time in
// seconds of real time since start), and kept in memory for the console.
//
// The file is opened for appending and never truncated, so it holds the
// lines of every run; each event is flushed as it is logged, so a killed
// game loses none. "time" is realtimeSinceStartup of the current engine, 0
// when there is none. A file that cannot be opened or written costs one
// warning; the events are then kept in memory only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Analytics {
    static constexpr std::size_t kMemoryLimit = 10000;  // names kept for TakeEvents; older ones are dropped

    // Where events go; an empty path keeps them in memory only. Closes the previous file.
    static void Open(const std::filesystem::path& file);
    static void Close();
    static bool isOpen();  // a file is receiving the events
    static void LogEvent(std::string_view name);
    // Events since the previous call.
    static std::vector<std::string> TakeEvents();
};

}  // namespace engine
