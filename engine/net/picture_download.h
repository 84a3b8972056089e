// PictureDownload: a picture fetched by address and decoded, for the news
// prompt.
//
// The GET (HttpGet: http or https only, a timeout, a size cap) and the
// decoding with SDL2_image run on a worker thread; the owner asks isDone()
// once a frame on the main thread and then reads the pixels, ready for
// Pictures::Set. Anything that does not decode as a picture (a web page, an
// error text, a truncated file, a format other than those DecodePicture
// reads) or is larger than the side cap fails with a one-line reason. Destroying the download gives it up.
#pragma once

#include <cstddef>
#include <string>

#include "engine/net/http_job.h"
#include "engine/render/picture_decode.h"

namespace engine {

struct PictureRequest {
    static constexpr std::size_t kDefaultMaxBytes = 8 << 20;
    static constexpr int kDefaultMaxSide = 4096;  // wider or taller pictures are refused

    std::string url;
    double timeoutSeconds = 10.0;
    std::size_t maxBytes = kDefaultMaxBytes;
    int maxSide = kDefaultMaxSide;
    std::string userAgent;  // what the request names its application (HttpGetRequest::userAgent)
};

class PictureDownload final {
public:
    explicit PictureDownload(PictureRequest request);  // starts at once
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    // Main thread: whether it has finished, well or not.
    bool isDone();
    // Once done: why it failed (empty when it did not), and the picture.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    DecodedPicture& picture() { return picture_; }
    const std::string& url() const { return url_; }

private:
    struct Outcome {
        DecodedPicture picture;
        std::string error;
    };
    std::string url_;
    bool done_ = false;
    DecodedPicture picture_;
    std::string error_;
    HttpJob<Outcome> job_;
};

}  // namespace engine
