#pragma once
// One RPC as the services see it: which server-side service and RPC type it
// is, and the request object it fills. Implemented by the application's
// commands. The services call PrepareRpcRequest before every send (on the
// main thread, or on an I/O thread when resending) and then set the id, type
// and ticket on GetRpcRequest(), which must be the same object every time.

#include <cstdint>
#include <string>

#include "net/messages/RpcRequest.h"

namespace runmat {

class IRpc {
  public:
    virtual ~IRpc() = default;

    virtual std::string ServiceName() = 0;
    virtual std::int32_t RpcType() = 0;
    virtual RpcRequest& GetRpcRequest() = 0;
    virtual void PrepareRpcRequest() = 0;
};

}  // namespace runmat
