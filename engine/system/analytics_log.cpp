#include "engine/system/analytics_log.h"

#include <cerrno>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/system/json_text.h"

namespace engine {
namespace {

// A line torn by a kill mid-write would glue itself to this run's first
// line; ending it first keeps every line this run writes parsable.
bool EndsWithNewline(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return true;  // nothing there yet
    const std::streamoff size = in.tellg();
    if (size <= 0) return true;
    in.seekg(size - 1);
    char last = '\n';
    in.get(last);
    return last == '\n';
}

}  // namespace

AnalyticsLog::AnalyticsLog(const std::filesystem::path& file) {
    if (file.empty()) return;
    // Before anything opens it: even the read of its last byte would wait forever on a FIFO.
    if (const std::string why = NotWritableFile(file); !why.empty()) {
        LogWarning("ANALYTICS",
                   "cannot write events to '" + file.string() + "': " + why + "; events are kept in memory only");
        return;
    }
    const bool complete = EndsWithNewline(file);
    file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_) {
        file_ = std::ofstream();
        LogWarning("ANALYTICS", "cannot open '" + file.string() + "' for appending (" +
                                    std::generic_category().message(errno) + "); events are kept in memory only");
        return;
    }
    if (!complete) file_ << '\n';
    path_ = file;
}

void AnalyticsLog::Close() {
    if (file_.is_open()) file_.close();
    file_ = std::ofstream();
    path_.clear();
}

void AnalyticsLog::LogEvent(std::string_view name, double time) {
    if (events_.size() == kMemoryLimit) events_.pop_front();
    events_.emplace_back(name);
    if (!file_.is_open()) return;

    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = name;
    // Names come from the game and remote data: a stray byte that is not
    // UTF-8 becomes U+FFFD rather than an exception or a broken line.
    file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    file_.flush();
    if (!file_) {
        LogWarning("ANALYTICS",
                   "writing to '" + path_.string() + "' failed (disk full?); later events are kept in memory only");
        Close();
    }
}

std::vector<std::string> AnalyticsLog::TakeEvents() {
    std::vector<std::string> taken(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    return taken;
}

}  // namespace engine
