#pragma once
// Builds the TCP frame for a payload: the 4-byte big-endian length, then the
// payload bytes. Stateless; the connection owns one and calls it from
// whichever thread sends.

#include "net/transport/Payload.h"

namespace runmat {

class NetworkEncoder {
  public:
    static constexpr std::size_t kHeaderSize = 4;

    Payload Encode(const Payload& payload) const;
};

}  // namespace runmat
