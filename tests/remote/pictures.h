// Pictures for the tests, encoded as PNG by SDL2_image: a known colour in
// the top-left pixel, so a decoded copy can be checked.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace zestrun::remote_test {

inline constexpr std::uint8_t kCorner[4] = {200, 30, 90, 255};

// The bytes of a w x h PNG, made in `folder`: a gradient, or one colour all over when `solid` is given.
inline std::string PngBytes(int w, int h, const std::filesystem::path& folder, const std::uint8_t* solid = nullptr) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = solid ? solid[0] : static_cast<std::uint8_t>(x * 7);
            p[1] = solid ? solid[1] : static_cast<std::uint8_t>(y * 5);
            p[2] = solid ? solid[2] : 128;
            p[3] = 255;
        }
    for (int c = 0; c < 4; ++c) pixels[c] = kCorner[c];
    const std::filesystem::path file = folder / ("picture_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) return {};
    return testing_support::ReadFile(file);
}

}  // namespace zestrun::remote_test
