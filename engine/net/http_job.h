// HttpJob: one GET and what is made of its answer, watched from the main
// thread once a frame.
//
// On the desktop the GET (HttpGet, blocking) and `then` both run on a worker
// thread (BackgroundJob), so neither the network nor the decoding holds up a
// frame. The browser runs no threads: there the GET is the browser's own
// fetch (WebFetch), which answers while the main loop goes on, and `then`
// runs on the main thread when done() first sees the answer; keep it cheap.
// Either way the owner starts the job, asks done() once a frame, and Take()s
// the result once; destroying the job (or Stop) gives the work up.
#pragma once

#include <functional>
#include <utility>

#include "engine/net/http_get.h"
#ifdef __EMSCRIPTEN__
#include "engine/net/web_fetch.h"
#else
#include "engine/net/background_job.h"
#endif

namespace engine {

template <class Result>
class HttpJob final {
public:
    using Then = std::function<Result(HttpGetResult got)>;

    // Starts the GET of `request` (its cancel flag is the job's own); a job runs once.
    void Start(HttpGetRequest request, Then then) {
#ifdef __EMSCRIPTEN__
        then_ = std::move(then);
        fetch_.Start(request);
#else
        job_.Start([request = std::move(request), then = std::move(then)](const std::atomic<bool>& cancel) mutable {
            request.cancel = &cancel;
            return then(HttpGet(request));
        });
#endif
    }

#ifdef __EMSCRIPTEN__
    bool done() const { return fetch_.done(); }
    Result Take() { return then_(fetch_.Take()); }
    void Stop() { fetch_.Abandon(); }
#else
    bool done() const { return job_.done(); }
    Result Take() { return job_.Take(); }
    void Stop() { job_.Stop(); }
#endif

private:
#ifdef __EMSCRIPTEN__
    WebFetch fetch_;
    Then then_;
#else
    BackgroundJob<Result> job_;
#endif
};

}  // namespace engine
