// WebFetch: one GET through the browser's fetch (emscripten_fetch), for the
// browser build of HttpJob.
//
// The same fences as the desktop's HttpGet: only http and https addresses,
// one timeout for the whole transfer, a cap on the body's size, a status
// outside 2xx is a failure with a one-line reason. The browser follows
// redirects itself (only to http and https) and lets the page read only its
// own origin's answers or those a server allows by CORS; any other answer
// reads as a network error. Main thread only.
#pragma once

#include "engine/net/http_get.h"

namespace engine {

class WebFetch final {
public:
    WebFetch() = default;
    ~WebFetch() { Abandon(); }
    WebFetch(const WebFetch&) = delete;
    WebFetch& operator=(const WebFetch&) = delete;

    void Start(const HttpGetRequest& request);  // once
    bool done() const;                          // the answer (or the failure) has come
    HttpGetResult Take();                       // once done
    // Gives the fetch up: its answer, when it comes, is dropped.
    void Abandon();

    struct Pending;  // shared with the browser's callbacks, which may come after the owner is gone

private:
    Pending* pending_ = nullptr;
    HttpGetResult early_;  // a request refused before it began
    bool refused_ = false;
};

}  // namespace engine
