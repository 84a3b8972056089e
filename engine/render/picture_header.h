// PictureHeader: a picture's format and size, read from its first bytes
// before anything is decoded.
//
// A decoder allocates the pixels the header announces: a 54-byte BMP that
// claims 16000 x 16000 would cost a gigabyte before it turned out short. So
// the size is read here, for every format the game decodes (PNG, JPEG, GIF,
// BMP, PNM, WebP, QOI), and a caller refuses a picture over its cap before
// handing it to the decoder of that very format. Bytes in any other format
// are not a picture to the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class PictureFormat { Png, Jpeg, Gif, Bmp, Pnm, Webp, Qoi };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// False with a reason when the bytes start no picture of those formats, or
// their header is cut short or unreadable.
bool ReadPictureHeader(std::string_view bytes, PictureHeader& out, std::string& error);

}  // namespace engine
