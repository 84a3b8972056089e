/*
 * Measures start phases against one shared record, which the first call to any function here
 * builds: it reads the environment once and takes the starting time. Later calls test the stored
 * flag.
 */
#include "engine/core/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Trace {
    bool enabled = false;
    Clock::time_point first{};
    Clock::time_point last{};
};

Trace& TheTrace() {
    static Trace trace = [] {
        Trace t;
        const char* flag = std::getenv("ZESTRUN_TRACE");
        t.enabled = flag && std::string_view(flag) == "1";
        t.first = t.last = Clock::now();
        return t;
    }();
    return trace;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

bool TraceEnabled() { return TheTrace().enabled; }

void TracePhase(std::string_view finished) {
    Trace& t = TheTrace();
    if (!t.enabled) return;
    // Read once for both figures and before logging, so the time spent writing this line counts
    // towards the next phase. With calls at 0, 12 and 30 ms, the third prints 18.0 ms (at 30.0
    // ms).
    const Clock::time_point now = Clock::now();
    char times[64];
    std::snprintf(times, sizeof times, " %.1f ms (at %.1f ms)", Ms(now - t.last), Ms(now - t.first));
    t.last = now;
    Log("TRACE", std::string(finished) + times);
}

}  // namespace engine

namespace engine {

void TraceNote(std::string_view note) {
    if (TheTrace().enabled) Log("TRACE", note);
}

}  // namespace engine
