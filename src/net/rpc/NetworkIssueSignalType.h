#pragma once
// The kind of trouble RpcService signals through OnSignalNetworkIssueEvent.

#include <cstdint>

namespace runmat {

enum class NetworkIssueSignalType : std::int32_t {
    NoIssue = 0,
    Sending = 1,
    Receiving = 2,
    Connecting = 3,
    FlushDelay = 4,
    Reconnecting = 5,
};

}  // namespace runmat
