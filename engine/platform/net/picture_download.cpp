/*
 * Turns the bytes of a downloaded image into tightly packed RGBA pixels. A PictureDownload gives
 * its job one function that fetches the address and then decodes the body, so a failure of either
 * step ends up as text in the same Outcome. The owner polls isDone, which moves the picture and
 * the error out of the finished job. DecodePicture writes to its output only after the last check
 * has passed, so a refused picture leaves it as it was.
 */
#include "engine/platform/net/picture_download.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/platform/net/http_get.h"

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Highest byte first, as PNG stores its numbers: 00 00 04 00 gives 1024.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// long long holds both the unsigned 32-bit sizes of a PNG header and the int sizes of a surface
// without wrapping.
std::string SizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

bool DecodePicture(std::string_view bytes, int maxSide, DecodedPicture& out, std::string& error) {
    if (bytes.empty()) {
        error = "not a picture (the answer is empty)";
        return false;
    }
    const std::string limit = "pictures are at most " + SizeText(maxSide, maxSide);
    // A PNG says its size up front: a huge one is refused before it is unpacked.
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    if (bytes.size() >= 24 && std::memcmp(head, kPngSignature.data(), kPngSignature.size()) == 0) {
        const std::uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
        if (w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide)) {
            error = "the picture is " + SizeText(w, h) + "; " + limit;
            return false;
        }
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        error = std::string("cannot read the bytes: ") + SDL_GetError();
        return false;
    }
    // The 1 makes SDL_image close the source itself, on failure too, so no path here frees it.
    const Surface decoded(IMG_Load_RW(source, 1));
    if (!decoded) {
        error = std::string("not a picture (") + IMG_GetError() + ")";
        return false;
    }
    // Checked again on the real surface, since other formats skip the header test above.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > maxSide || decoded->h > maxSide) {
        error = "the picture is " + SizeText(decoded->w, decoded->h) + "; " + limit;
        return false;
    }
    // RGBA32 is R, G, B, A in memory order whatever the byte order, as Pictures wants.
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * out.height);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the output
    // has no padding.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * y, pixels + static_cast<std::size_t>(rgba->pitch) * y, row);
    return true;
}

// url_ is copied in the initialiser list, before the body moves the request into the job.
PictureDownload::PictureDownload(PictureRequest request) : url_(request.url) {
    job_.Start([request = std::move(request)](const std::atomic<bool>& cancel) {
        Outcome outcome;
        const HttpGetResult got = HttpGet({request.url, request.timeoutSeconds, request.maxBytes, &cancel});
        if (!got.ok)
            outcome.error = got.error;
        else if (!DecodePicture(got.body, request.maxSide, outcome.picture, outcome.error) && outcome.error.empty())
            outcome.error = "not a picture";
        return outcome;
    });
}

bool PictureDownload::isDone() {
    // done_ keeps Take to a single call; later polls just return true.
    if (!done_ && job_.done()) {
        Outcome outcome = job_.Take();
        picture_ = std::move(outcome.picture);
        error_ = std::move(outcome.error);
        done_ = true;
    }
    return done_;
}

}  // namespace engine
