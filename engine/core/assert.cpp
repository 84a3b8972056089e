#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {

bool AssertFailed(const char* file, int line, const char* condition, const char* fix) {
    const std::string where = std::string(file) + ":" + std::to_string(line);
#ifdef ZESTRUN_FATAL_ASSERTS
    const std::string text = "ASSERT: " + where + ": " + condition + ": " + fix + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
#else
    // Once per place: a broken wire that is met every frame must not flood the log.
    static std::mutex mutex;
    static std::set<std::pair<const char*, int>> reported;
    std::lock_guard lock(mutex);
    if (reported.emplace(file, line).second) LogError("ASSERT", where + ": " + condition + ": " + fix);
    return false;
#endif
}

}  // namespace engine
