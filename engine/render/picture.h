// Pictures: images made while the game runs, by name.
//
// A car's thumbnail rendered from its model, a picture downloaded for the
// news prompt: whatever makes the pixels stores them here under a name, and
// an Image whose `sprite` is that name draws them (the window uploads a
// picture once per version). Headless nothing draws them, but the names and
// sizes are still there for the console and the tests. Pixels are RGBA,
// 8 bits a channel, rows from the top, not premultiplied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::uint64_t version = 0;       // set by Pictures::Set, rises with every change
};

struct Pictures {
    // Stores (or replaces) a picture. Refused, with a warning, when the pixel
    // count does not match the size.
    static bool Set(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    static const Picture* Find(const std::string& name);  // null when absent
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace engine
