#pragma once
// Exact integer arithmetic for the shape tests: 128-bit products of 64-bit
// coordinates, and a 256-bit comparison for the one test that squares them
// twice (circle against segment). No floating point anywhere.

#include <cstdint>

namespace runmat {

using Wide = __int128;
using UWide = unsigned __int128;

class WideMath {
  public:
    static constexpr Wide Abs(Wide value) { return value < 0 ? -value : value; }

    // Whether a * b <= c * d, computed without overflow for any 128-bit inputs.
    static constexpr bool ProductLessOrEqual(UWide a, UWide b, UWide c, UWide d) {
        const Product left = Multiply(a, b);
        const Product right = Multiply(c, d);
        return left.high < right.high || (left.high == right.high && left.low <= right.low);
    }

  private:
    struct Product {
        UWide high;
        UWide low;
    };

    // Schoolbook multiplication on 64-bit limbs.
    static constexpr Product Multiply(UWide a, UWide b) {
        constexpr UWide kLowMask = ~std::uint64_t{0};
        const UWide a0 = a & kLowMask;
        const UWide a1 = a >> 64;
        const UWide b0 = b & kLowMask;
        const UWide b1 = b >> 64;
        const UWide p00 = a0 * b0;
        const UWide p01 = a0 * b1;
        const UWide p10 = a1 * b0;
        const UWide p11 = a1 * b1;
        const UWide middle = (p00 >> 64) + (p01 & kLowMask) + (p10 & kLowMask);
        return Product{p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
                       (p00 & kLowMask) | (middle << 64)};
    }
};

}  // namespace runmat
