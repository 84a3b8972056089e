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

// Decodes PNG, JPEG, GIF, BMP, PNM, WebP and QOI. The size is read from the
// header first : a picture over maxSide is refused
// before its pixels are allocated.
bool DecodePicture(std::string_view bytes, int maxSide, DecodedPicture& out, std::string& error);

}  // namespace engine
