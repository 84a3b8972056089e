// HttpGet: one HTTP(S) GET with libcurl, for the remote configuration and
// the news picture.
//
// Everything it fetches is outside input, so the request is fenced in: only
// http and https addresses, redirects followed (at most 5) only to http and
// https, one timeout for the whole transfer, and a cap on the body's size.
// A body past the cap, an HTTP status outside 2xx, a redirect to another
// scheme, a timeout or any network error is a failure with a one-line
// reason, never an exception. It blocks: call it on a worker thread. It
// writes no log lines (the log belongs to the main thread); the caller logs
// the reason.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct HttpGetRequest {
    std::string url;
    double timeoutSeconds = 10.0;               // the whole transfer, connecting included
    std::size_t maxBytes = 1 << 20;             // a longer body fails
    const std::atomic<bool>* cancel = nullptr;  // the owner sets it to give up within a few milliseconds
    std::string userAgent;                      // the User-Agent header, the application's name; empty: none
};

struct HttpGetResult {
    bool ok = false;    // a 2xx answer whose body fits in maxBytes
    long status = 0;    // the last HTTP status, 0 when no answer came
    std::string body;   // the body when ok
    std::string error;  // why not, one line
};

HttpGetResult HttpGet(const HttpGetRequest& request);

// An address HttpGet accepts: an http or https link that OsServices would open.
bool IsWebAddress(std::string_view url);

}  // namespace engine
