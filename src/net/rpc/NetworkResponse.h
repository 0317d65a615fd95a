#pragma once
// An answer or push waiting in RpcService's queue for Pump, with the command
// that was outstanding when it arrived. Whether it answers that command is
// decided when it is queued, under the queue lock, because a resend may
// renumber the command afterwards.

#include <memory>

#include "net/messages/RpcResponse.h"
#include "net/rpc/IRpcCommand.h"

namespace runmat {

struct NetworkResponse {
    RpcResponse rpcResponse;
    std::shared_ptr<IRpcCommand> requestCommand;
    bool requested = false;

    bool IsRequestedResponse() const { return requested; }
};

}  // namespace runmat
