#pragma once
// A request in UdpRpcService's table: the command, the id it was given and
// when it was queued (Unix milliseconds).

#include <cstdint>
#include <memory>

#include "net/rpc/IRpcCommand.h"

namespace runmat {

struct WaitingCommand {
    std::int64_t sendingTime = 0;
    std::shared_ptr<IRpcCommand> cmd;
    std::int32_t reqId = 0;
};

}  // namespace runmat
