#pragma once
// The NetworkConfig the network tests start from: the test server on
// loopback, both hosts the same, and time-outs short enough to keep a
// failing test fast.

#include <cstdint>

#include "net/transport/NetworkConfig.h"

namespace runmat::test {

inline NetworkConfig LoopbackConfig(std::int32_t port) {
    NetworkConfig config;
    config.host = "127.0.0.1";
    config.backupHost = "127.0.0.1";
    config.port = port;
    config.tcpConnectingTimeoutSeconds = 2;
    return config;
}

}  // namespace runmat::test
