#include "engine/render/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/render/picture_header.h"

namespace engine {
namespace {

std::string SizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The decoder of the format whose header was read, never one guessed from
// the bytes again: the size checked is the size decoded. Closes `source`.
SDL_Surface* Load(PictureFormat format, SDL_RWops* source) {
    SDL_Surface* surface = nullptr;
    switch (format) {
        case PictureFormat::Png:
            surface = IMG_LoadPNG_RW(source);
            break;
        case PictureFormat::Jpeg:
            surface = IMG_LoadJPG_RW(source);
            break;
        case PictureFormat::Gif:
            surface = IMG_LoadGIF_RW(source);
            break;
        case PictureFormat::Bmp:
            surface = IMG_LoadBMP_RW(source);
            break;
        case PictureFormat::Pnm:
            surface = IMG_LoadPNM_RW(source);
            break;
        case PictureFormat::Webp:
            surface = IMG_LoadWEBP_RW(source);
            break;
        case PictureFormat::Qoi:
            surface = IMG_LoadQOI_RW(source);
            break;
    }
    SDL_RWclose(source);
    return surface;
}

// The scans of a JPEG: its start-of-scan markers. In the coded data a 0xFF byte
// is always followed by 0x00 or a restart marker, so FF DA is never data.
long long JpegScans(std::string_view bytes) {
    long long scans = 0;
    for (std::size_t at = bytes.find('\xff'); at != std::string_view::npos && at + 1 < bytes.size();
         at = bytes.find('\xff', at + 1))
        scans += bytes[at + 1] == '\xda';
    return scans;
}

// Why the header's size is more than these bytes can hold or a decoder should spend; empty when fine.
std::string TooCostly(const PictureHeader& header, std::string_view bytes) {
    const long long pixels = static_cast<long long>(header.width) * header.height;
    if (header.format == PictureFormat::Jpeg) {
        const long long scans = JpegScans(bytes);
        if (scans > 0 && pixels > kMaxPixelScans / scans)
            return "the picture is " + SizeText(header.width, header.height) + " in " + std::to_string(scans) +
                   " scans; pictures are at most " + std::to_string(kMaxPixelScans) + " pixels times scans";
    }
    if (header.format == PictureFormat::Qoi) {
        constexpr long long kFraming = 14 + 8;  // the header and the end marker
        const long long data = static_cast<long long>(bytes.size()) - kFraming;
        if (data <= 0 || pixels > data * kQoiPixelsPerByte)
            return "the picture claims " + SizeText(header.width, header.height) + " in " +
                   std::to_string(bytes.size()) + " bytes, more than they can hold";
    }
    return {};
}

}  // namespace

bool DecodePicture(std::string_view bytes, int maxSide, DecodedPicture& out, std::string& error) {
    if (bytes.empty()) {
        error = "not a picture (the answer is empty)";
        return false;
    }
    const std::string limit = "pictures are at most " + SizeText(maxSide, maxSide);
    // Every format says its size up front: a huge one is refused before it is unpacked.
    PictureHeader header;
    if (!ReadPictureHeader(bytes, header, error)) return false;
    if (header.width > maxSide || header.height > maxSide) {
        error = "the picture is " + SizeText(header.width, header.height) + "; " + limit;
        return false;
    }
    if (std::string why = TooCostly(header, bytes); !why.empty()) {
        error = std::move(why);
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        error = std::string("cannot read the bytes: ") + SDL_GetError();
        return false;
    }
    const Surface decoded(Load(header.format, source));
    if (!decoded) {
        error = std::string("not a picture (") + IMG_GetError() + ")";
        return false;
    }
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
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * y, pixels + static_cast<std::size_t>(rgba->pitch) * y, row);
    return true;
}

}  // namespace engine
