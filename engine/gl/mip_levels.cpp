/*
 * Uploads a picture and its chain of smaller levels. UploadWithMipLevels sends level 0, then
 * either hands the rest to the driver or feeds each level back into HalveRgba until both sides are
 * 1.
 */
#include "engine/gl/mip_levels.h"

#include <algorithm>
#include <cstddef>

#include "engine/gl/gl_api.h"

namespace engine::gl {
namespace {

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, 6 & 5 is 4. Zero would pass that test, hence
// n > 0.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int Average(int a, int b) { return (a + b + 1) >> 1; }

}  // namespace

bool MipLevelsOnCpu(int width, int height) { return PowerOfTwo(width) && PowerOfTwo(height); }

std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    // A side already 1 texel wide repeats its texel rather than reading past it.
    const int dx = width > 1 ? 4 : 0;
    const std::size_t dy = height > 1 ? static_cast<std::size_t>(width) * 4 : 0;
    std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* top = rgba + (static_cast<std::size_t>(y) * 2 * width + x * 2) * 4;
            const std::uint8_t* bottom = top + dy;
            std::uint8_t* out = &half[(static_cast<std::size_t>(y) * w + x) * 4];
            // Rounding twice is not the same as rounding one sum: 1, 0 over 0, 0 gives 1 and 0,
            // then 1, where the four averaged at once would give 0.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>(
                    Average(Average(top[c], top[c + dx]), Average(bottom[c], bottom[c + dx])));
        }
    return half;
}

void UploadWithMipLevels(const std::uint8_t* rgba, int width, int height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!MipLevelsOnCpu(width, height)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    std::vector<std::uint8_t> level;
    // A 4x1 picture gives 2x1, then 1x1: the short side stays at 1 while the long one keeps
    // halving.
    for (int l = 1; width > 1 || height > 1; ++l) {
        level = HalveRgba(level.empty() ? rgba : level.data(), width, height);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

}  // namespace engine::gl
