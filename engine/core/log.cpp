/*
 * Each logging function builds its line first and hands it to Write, which, under one lock, echoes
 * it to standard error if enabled and queues it in a bounded tail that TakeLogLines empties.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kTailLimit = 10000;

// Guarded by a lock: the window's start reads the game's files on a worker while it opens the window, and both log.
struct LogState {
    std::mutex lock;
    std::deque<std::string> tail;
    bool toStderr = true;
};

// Built on the first call, so logging already works during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string line) {
    LogState& s = State();
    const std::lock_guard<std::mutex> held(s.lock);
    if (s.toStderr) {
        // Still under the lock, so another thread's line can't land between the text and its
        // newline.
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.tail.size() == kTailLimit) s.tail.pop_front();
    s.tail.push_back(std::move(line));
}

std::string Tagged(std::string_view tag, std::string_view level, std::string_view message) {
    std::string line;
    // The extra 2 is for ": ".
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
    const std::lock_guard<std::mutex> held(s.lock);
    // Moving leaves hollow strings behind, so the clear must follow under the same lock.
    std::vector<std::string> lines(std::make_move_iterator(s.tail.begin()), std::make_move_iterator(s.tail.end()));
    s.tail.clear();
    return lines;
}

void SetLogToStderr(bool enabled) {
    LogState& s = State();
    const std::lock_guard<std::mutex> held(s.lock);
    s.toStderr = enabled;
}

}  // namespace engine
