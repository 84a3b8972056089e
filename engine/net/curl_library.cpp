/*
 * Turns libcurl's exported functions into a table of typed pointers at run time. Get runs Load
 * once for the process; Load opens the library, has Find fill in each pointer and then runs curl's
 * global start-up. The outcome, good or bad, stays in one static Loaded that later calls only
 * read.
 */
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    std::string error;  // empty once loaded
};

template <class Function>
bool Find(void* handle, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    // Keeps the first failure only, so the message names one function even when several are
    // absent.
    if (!out && error.empty())
        error = std::string(kLibraryName) + " has no " + name + "; install libcurl4 7.66 or later";
    return out != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // RTLD_NOW resolves the symbols here, so a broken installation shows up as a load error and
    // not in mid-transfer.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = "libcurl could not be loaded (" + std::string(why ? why : kLibraryName) +
                       "); install libcurl4 (apt-get install libcurl4)";
        return loaded;
    }
    CurlLibrary& c = loaded.library;
    std::string& e = loaded.error;
    CURLcode (*globalInit)(long) = nullptr;
    // The single & evaluates both sides, so a failed lookup does not skip the others.
    const bool found =
        Find(handle, "curl_global_init", globalInit, e) & Find(handle, "curl_easy_init", c.easy_init, e) &
        Find(handle, "curl_easy_setopt", c.easy_setopt, e) & Find(handle, "curl_easy_getinfo", c.easy_getinfo, e) &
        Find(handle, "curl_easy_cleanup", c.easy_cleanup, e) & Find(handle, "curl_easy_strerror", c.easy_strerror, e) &
        Find(handle, "curl_multi_init", c.multi_init, e) &
        Find(handle, "curl_multi_add_handle", c.multi_add_handle, e) &
        Find(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &
        Find(handle, "curl_multi_perform", c.multi_perform, e) & Find(handle, "curl_multi_poll", c.multi_poll, e) &
        Find(handle, "curl_multi_info_read", c.multi_info_read, e) &
        Find(handle, "curl_multi_cleanup", c.multi_cleanup, e);
    // found is tested first because globalInit may be null without it.
    if (found && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "libcurl could not start (curl_global_init failed)";
    return loaded;  // the handle stays open: the functions are used until the process ends
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    error = loaded.error;
    return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace engine
