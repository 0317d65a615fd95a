#pragma once
// Big-endian conversions of the frame length prefix. Pure functions, safe on
// any thread.

#include <array>
#include <cstdint>
#include <span>

namespace runmat {

class NetworkUtils {
  public:
    // The four big-endian bytes of `len`.
    static std::array<std::uint8_t, 4> intToByteArray(std::int32_t len);
    // The big-endian value of all bytes of `data`, read as a signed 32-bit
    // number (longer inputs keep their last four bytes).
    static std::int32_t byteArrayToInt(std::span<const std::uint8_t> data);
};

}  // namespace runmat
