#include "engine/platform/analytics.h"

#include <cerrno>
#include <deque>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct AnalyticsState {
    std::ofstream file;
    std::filesystem::path path;
    std::deque<std::string> events;  // since the last TakeEvents
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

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

void Analytics::Open(const std::filesystem::path& file) {
    Close();
    if (file.empty()) return;
    AnalyticsState& s = State();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        LogWarning("ANALYTICS",
                   "cannot write events to '" + file.string() + "': it is a folder; events are kept in memory only");
        return;
    }
    const bool complete = EndsWithNewline(file);
    s.file.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!s.file) {
        s.file = std::ofstream();
        LogWarning("ANALYTICS", "cannot open '" + file.string() + "' for appending (" +
                                    std::generic_category().message(errno) + "); events are kept in memory only");
        return;
    }
    if (!complete) s.file << '\n';
    s.path = file;
}

void Analytics::Close() {
    AnalyticsState& s = State();
    if (s.file.is_open()) s.file.close();
    s.file = std::ofstream();
    s.path.clear();
}

bool Analytics::isOpen() { return State().file.is_open(); }

void Analytics::LogEvent(std::string_view name) {
    AnalyticsState& s = State();
    if (s.events.size() == kMemoryLimit) s.events.pop_front();
    s.events.emplace_back(name);
    if (!s.file.is_open()) return;

    const Engine* engine = Engine::Current();
    nlohmann::ordered_json line;
    line["time"] = engine ? engine->clock().realtimeSinceStartup : 0.0;
    line["event"] = name;
    // Names come from the game and remote data: a stray byte that is not
    // UTF-8 becomes U+FFFD rather than an exception or a broken line.
    s.file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    s.file.flush();
    if (!s.file) {
        LogWarning("ANALYTICS",
                   "writing to '" + s.path.string() + "' failed (disk full?); later events are kept in memory only");
        Close();
    }
}

std::vector<std::string> Analytics::TakeEvents() {
    AnalyticsState& s = State();
    std::vector<std::string> taken(std::make_move_iterator(s.events.begin()), std::make_move_iterator(s.events.end()));
    s.events.clear();
    return taken;
}

}  // namespace engine
