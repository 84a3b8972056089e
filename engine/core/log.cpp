/*
 * Funnels every message through Write, which sends it to standard error if enabled and then keeps
 * it in a bounded queue. Tagged lines are put together first, while the game's lines go in as they
 * are. TakeLogLines empties that queue.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

constexpr std::size_t kTailLimit = 10000;

struct LogState {
    std::deque<std::string> tail;
    bool toStderr = true;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string line) {
    LogState& s = State();
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Dropping the oldest line before adding one keeps the tail at kTailLimit or below.
    if (s.tail.size() == kTailLimit) s.tail.pop_front();
    s.tail.push_back(std::move(line));
}

std::string Tagged(std::string_view tag, std::string_view level, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + level.size() + message.size() + 2);
    line.append(tag).append(": ").append(level).append(message);
    return line;
}

}  // namespace

void Log(std::string_view tag, std::string_view message) { Write(Tagged(tag, "", message)); }
void LogWarning(std::string_view tag, std::string_view message) { Write(Tagged(tag, "WARNING: ", message)); }
void LogError(std::string_view tag, std::string_view message) { Write(Tagged(tag, "ERROR: ", message)); }
void LogGame(std::string_view line) { Write(std::string(line)); }

std::vector<std::string> TakeLogLines() {
    LogState& s = State();
    std::vector<std::string> lines(std::make_move_iterator(s.tail.begin()), std::make_move_iterator(s.tail.end()));
    // Moving the strings out leaves their emptied elements in the deque, so they must still be
    // removed.
    s.tail.clear();
    return lines;
}

void SetLogToStderr(bool enabled) { State().toStderr = enabled; }

}  // namespace engine
