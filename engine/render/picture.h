// Pictures: images made while the game runs, by name.
//
// A car's thumbnail rendered from its model, a picture downloaded for the
// news prompt: whatever makes the pixels stores them here under a name, and
// an Image whose `sprite` is that name draws them (the window uploads a
// picture once per version). Headless nothing draws them, but the names and
// sizes are still there for the console and the tests. Pixels are RGBA,
// 8 bits a channel, rows from the top, not premultiplied.
//
// The pictures are the run's (its RenderQueue, render_queue.h, keeps the
// book): a restart starts with none. On an engine made without services a
// picture is refused and none is found.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::uint64_t version = 0;       // set by Pictures::Set, rises with every change
};

// The run's pictures by name.
struct PictureBook {
    std::unordered_map<std::string, Picture> pictures;
};

struct Pictures {
    // Stores (or replaces) a picture. Refused, with a warning, when the pixel
    // count does not match the size or the engine has no render queue.
    static bool Set(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    static const Picture* Find(const std::string& name);  // null when absent
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace engine
