/*
 * Writes RGBA pixels as a PNG by wrapping them in an SDL surface and handing that to SDL_image;
 * each failure puts its reason in the error text.
 */
#include "engine/gl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/system/json_text.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba, std::string& error) {
    if (const std::string why = NotWritableFile(file); !why.empty()) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    // SDL only reads the pixels here, though its signature wants them writable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // The surface borrows the caller's pixels without copying, so they must outlive the save;
    // SDL_FreeSurface below leaves them alone.
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
