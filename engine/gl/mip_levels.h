// Mip levels made on the CPU for an uploaded picture.
//
// glGenerateMipmap builds a blit program inside the driver at its first use; on software GL (llvmpipe) that is
// tens of milliseconds of the first frame that draws a sprite, at every start. A picture whose sides are powers of
// two has an exact 2x2 cover at every level, so its levels are made here instead, rounded as a bilinear blit at
// the 2x2's centre rounds them (each row's pair averaged, then the two rows, each rounding a half up): the same
// bytes llvmpipe's glGenerateMipmap makes. Other sizes (a downloaded picture) are left to the driver.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

bool MipLevelsOnCpu(int width, int height);  // both sides powers of two
// The level below `rgba` (width x height, RGBA bytes): each side halved, down to 1.
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* rgba, int width, int height);
// Uploads the picture into the bound GL_TEXTURE_2D with all its mip levels, made on the CPU when they can be.
void UploadWithMipLevels(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::gl
