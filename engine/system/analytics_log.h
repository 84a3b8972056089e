// AnalyticsLog: one run's analytics events, appended one JSON line each to a
// file ({"time":..., "event":"..."}) and kept in memory for the console.
//
// The file is opened for appending and never truncated, so it holds the
// lines of every run; each event is flushed as it is logged, so a killed
// game loses none. A file that cannot be opened or written costs one
// warning; the events are then kept in memory only. Made without a file
// (the null twin, for tests and headless tools) it only keeps the events.
// The game reaches it through the Analytics facade (analytics.h).
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsLog final {
public:
    static constexpr std::size_t kMemoryLimit = 10000;  // names kept for TakeEvents; older ones are dropped

    // Where events go; an empty path keeps them in memory only.
    explicit AnalyticsLog(const std::filesystem::path& file = {});
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    bool isOpen() const { return file_.is_open(); }  // a file is receiving the events
    // `time`: seconds of real time since the run started.
    void LogEvent(std::string_view name, double time);
    std::vector<std::string> TakeEvents();  // events since the previous call

private:
    void Close();

    std::ofstream file_;
    std::filesystem::path path_;
    std::deque<std::string> events_;  // since the last TakeEvents
};

}  // namespace engine
