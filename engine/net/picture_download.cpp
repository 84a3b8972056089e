/*
 * Turns an answer into either a picture or an error text inside the job's own step, then lets the
 * main thread move that outcome into the members its accessors read.
 */
#include "engine/net/picture_download.h"

#include <SDL.h>

#include "engine/net/http_get.h"

namespace engine {

PictureDownload::PictureDownload(PictureRequest request) : url_(request.url) {
    // The step captures this copy and not `this`, so it touches no member from the worker thread.
    const int maxSide = request.maxSide;
    const HttpGetRequest get{.url = request.url,
                             .timeoutSeconds = request.timeoutSeconds,
                             .maxBytes = request.maxBytes,
                             .userAgent = request.userAgent};
    job_.Start(get, [maxSide](HttpGetResult got) {
        Outcome outcome;
        if (!got.ok)
            outcome.error = got.error;
        else if (!DecodePicture(got.body, maxSide, outcome.picture, outcome.error) && outcome.error.empty())
            outcome.error = "not a picture";
#ifndef __EMSCRIPTEN__
        // SDL keeps its error text per thread; this worker thread ends here, so free it.
        SDL_TLSCleanup();
#endif
        return outcome;
    });
}

bool PictureDownload::isDone() {
    // The result can be taken once, so done_ latches and later calls leave the job alone.
    if (!done_ && job_.done()) {
        Outcome outcome = job_.Take();
        picture_ = std::move(outcome.picture);
        error_ = std::move(outcome.error);
        done_ = true;
    }
    return done_;
}

}  // namespace engine
