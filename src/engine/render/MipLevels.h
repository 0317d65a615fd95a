#pragma once
// The mipmap levels of an RGBA8 image, made on the CPU so that a texture
// upload needs no glGenerateMipmap: on software GL (llvmpipe) that call
// compiles a blit shader and stalls the first frame for tens of
// milliseconds. Each texel is the 2x2 average GL's linear filter gives, the
// two texels of each row averaged first, every average rounding half up.

#include <cstdint>
#include <vector>

namespace eng {

class MipLevels {
  public:
    // Whether the image can be halved level by level down to 1x1 with whole
    // 2x2 blocks: both sides powers of two.
    static bool Halvable(int width, int height);
    // The next level of a width x height image (rows in any order, kept):
    // max(1, width / 2) x max(1, height / 2). A side of 1 averages its texel
    // with itself.
    static std::vector<std::uint8_t> Half(const std::vector<std::uint8_t>& rgba, int width,
                                          int height);
};

}  // namespace eng
