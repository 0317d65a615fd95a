/*
 * Prefixes a payload with its length, refusing sizes the signed 32-bit header cannot hold.
 */
#include "net/transport/NetworkEncoder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "net/transport/NetworkUtils.h"

namespace runmat {

Payload NetworkEncoder::Encode(const Payload& payload) const {
    if (payload.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("payload too long for a frame");
    }
    const auto header = NetworkUtils::intToByteArray(static_cast<std::int32_t>(payload.size()));
    // The frame is sized once: 300 payload bytes give 304, with the payload starting at index 4.
    Payload frame(kHeaderSize + payload.size());
    std::copy(header.begin(), header.end(), frame.begin());
    std::copy(payload.begin(), payload.end(), frame.begin() + kHeaderSize);
    return frame;
}

}  // namespace runmat
