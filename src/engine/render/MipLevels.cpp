/*
 * Shrinks an RGBA8 image by one mip level per call, so a chain is built by passing each result
 * back in with its halved sides until both are 1.
 */
#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

bool PowerOfTwo(int n) {
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 leaves 4.
    return n > 0 && (n & (n - 1)) == 0;
}

int Average(int a, int b) {
    return (a + b + 1) >> 1;
}

}  // namespace

bool MipLevels::Halvable(int width, int height) {
    return PowerOfTwo(width) && PowerOfTwo(height);
}

std::vector<std::uint8_t> MipLevels::Half(const std::vector<std::uint8_t>& rgba, int width,
                                          int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
    };
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            std::uint8_t* texel = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Rounding twice can exceed the plain mean: 0, 1 over 0, 0 gives rows 1 and 0,
                // then 1, though the mean is 0.25.
                const int row0 = Average(at(x0, y0, c), at(x1, y0, c));
                const int row1 = Average(at(x0, y1, c), at(x1, y1, c));
                texel[c] = static_cast<std::uint8_t>(Average(row0, row1));
            }
        }
    }
    return out;
}

}  // namespace eng
