#include "engine/net/picture_download.h"

#include <SDL.h>

#include "engine/net/http_get.h"

namespace engine {

PictureDownload::PictureDownload(PictureRequest request) : url_(request.url) {
    job_.Start([request = std::move(request)](const std::atomic<bool>& cancel) {
        Outcome outcome;
        const HttpGetResult got = HttpGet({request.url, request.timeoutSeconds, request.maxBytes, &cancel});
        if (!got.ok)
            outcome.error = got.error;
        else if (!DecodePicture(got.body, request.maxSide, outcome.picture, outcome.error) && outcome.error.empty())
            outcome.error = "not a picture";
        // SDL keeps its error text per thread; this thread ends here, so free it.
        SDL_TLSCleanup();
        return outcome;
    });
}

bool PictureDownload::isDone() {
    if (!done_ && job_.done()) {
        Outcome outcome = job_.Take();
        picture_ = std::move(outcome.picture);
        error_ = std::move(outcome.error);
        done_ = true;
    }
    return done_;
}

}  // namespace engine
