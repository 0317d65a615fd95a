#pragma once
// Settings of the RPC services: batching and flush timing, the waiting
// routines, resends, gateway framing and the UDP service's intervals. A plain
// settings object; every field is public.

#include <cstdint>

namespace runmat {

struct RpcServiceConfig {
    float FlushAuditDelaySeconds = 5.0f;
    float FlushAuditsAtCount = 10.0f;
    float RoutineInterval = 0.2f;
    std::int64_t MaxRequestWaitingSecs = 3;
    std::int32_t RpcMaxRetries = 2;
    bool isGatewayRequest = true;
    std::int32_t udpRequestIntervalMS = 10;
    std::int32_t udpWaitingWarningMS = 3000;
    std::int32_t udpTimeoutMS = 5000;
    std::int32_t udpContinousLoseTimeMs = 5000;
};

}  // namespace runmat
