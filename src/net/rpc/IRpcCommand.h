#pragma once
// An RPC that wants its answer: the services deliver the response to it on
// the main thread, in Pump. WaitTime bounds how long the waiting routine
// waits for it (0 or less: the service's MaxRequestWaitingSecs).

#include <cstdint>

#include "net/messages/RpcResponse.h"
#include "net/rpc/IRpc.h"

namespace runmat {

class IRpcCommand : public IRpc {
  public:
    virtual void ReceivedError(const RpcResponse& rpcResponse) = 0;
    virtual void ReceivedResponseBody(const RpcResponse& rpcResponse) = 0;
    virtual std::int64_t WaitTime() = 0;
};

}  // namespace runmat
