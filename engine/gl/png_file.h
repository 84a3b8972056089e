// PNG files: RGBA pixels written through SDL2_image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Writes `width` x `height` RGBA pixels (8 bits a channel, rows from the top) to `file`; false with `error`.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba, std::string& error);

}  // namespace engine
