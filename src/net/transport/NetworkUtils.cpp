/*
 * Converts a signed 32-bit length to and from big-endian bytes by shifting unsigned values, so the
 * host's byte order has no effect.
 */
#include "net/transport/NetworkUtils.h"

namespace runmat {

std::array<std::uint8_t, 4> NetworkUtils::intToByteArray(std::int32_t len) {
    const auto value = static_cast<std::uint32_t>(len);
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::int32_t NetworkUtils::byteArrayToInt(std::span<const std::uint8_t> data) {
    std::uint32_t value = 0;
    // Bytes 1, 2 give 1, then 258; an empty span gives 0.
    for (std::uint8_t byte : data)
        value = (value << 8) | byte;
    return static_cast<std::int32_t>(value);
}

}  // namespace runmat
