#pragma once
// Settings of the RPC services: batching and flush timing, the waiting
// routines, resends, gateway framing, reconnection pacing, the answer queue's
// bound and the UDP service's intervals. A plain settings object; every field
// is public.

#include <cstdint>

namespace runmat {

struct RpcServiceConfig {
    float FlushAuditDelaySeconds = 5.0f;
    float FlushAuditsAtCount = 10.0f;
    float RoutineInterval = 0.2f;
    std::int64_t MaxRequestWaitingSecs = 3;
    std::int32_t RpcMaxRetries = 2;
    bool isGatewayRequest = true;
    // Reconnection attempts wait from the first delay, doubling up to the
    // last, so that a server that refuses connections is not flooded.
    std::int32_t reconnectMinDelayMS = 100;
    std::int32_t reconnectMaxDelayMS = 5000;
    // The most bytes of answers and pushes that may wait for Pump. A server
    // that sends more closes the connection with a receive error.
    std::int64_t maxQueuedResponseBytes = std::int64_t{32} << 20;
    std::int32_t udpRequestIntervalMS = 10;
    std::int32_t udpWaitingWarningMS = 3000;
    std::int32_t udpTimeoutMS = 5000;
    std::int32_t udpContinousLoseTimeMs = 5000;
};

}  // namespace runmat
