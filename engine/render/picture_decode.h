// DecodePicture: a picture's bytes turned into RGBA pixels, for Pictures::Set.
//
// The size is read from the header first (picture_header.h) and the decoder of
// that very format is used, so a picture over the side cap is refused before
// its pixels are allocated. SDL2_image decodes behind this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel, not premultiplied
};

// The work of a decode grows with pixels times the scans of a progressive
// JPEG: an 8 MB one that repeats a scan 148,000 times fits every other cap
// and took minutes. Refused past this many pixel-scans (4096 x 4096, 16 scans;
// a real progressive JPEG has about ten).
inline constexpr long long kMaxPixelScans = 4096LL * 4096 * 16;

// A QOI pixel costs at least 1/62 of a byte (the longest run): 26 bytes that
// claim 4096x4096 cost 233 MB and are refused, as is any claim past that.
inline constexpr long long kQoiPixelsPerByte = 62;

// Decodes PNG, JPEG, GIF, BMP, PNM, WebP and QOI. The size is read from the
// header first : a picture over maxSide is refused
// before its pixels are allocated.
bool DecodePicture(std::string_view bytes, int maxSide, DecodedPicture& out, std::string& error);

}  // namespace engine
