#pragma once
// The bytes of one frame or datagram as the transport hands them over: an
// owned byte array, possibly empty (an empty TCP payload marks the end of the
// stream).

#include <cstdint>
#include <vector>

namespace runmat {

using Payload = std::vector<std::uint8_t>;

}  // namespace runmat
