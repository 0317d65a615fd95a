#pragma once
// The life of one connection: a TCP connection goes NotConnected -> Connecting
// -> ConnectingResponded -> Connected -> Closed; a UDP connection skips the
// connecting steps. Values are stable numbers callers may store.

#include <cstdint>

namespace runmat {

enum class NetworkState : std::int32_t {
    NotConnected = 0,
    Connecting = 1,
    ConnectingResponded = 2,
    Connected = 3,
    Closed = 4,
};

}  // namespace runmat
