#pragma once
// The state of one wait of RpcRequestRoutine: how long it has waited, in
// polling intervals, and whether the request cleared in time.

namespace runmat {

struct WaitingRpcResponse {
    float totalWaitingTime = 0.0f;
    bool isResponded = false;
};

}  // namespace runmat
