#pragma once
// The command RpcService makes itself to carry queued audit changes for one
// service: RPC type 0, no answer handling, no waiting limit of its own.

#include <string>

#include "net/rpc/IRpcWithAuditsCommand.h"

namespace runmat {

class AuditChangeRpcCommand : public IRpcWithAuditsCommand {
  public:
    explicit AuditChangeRpcCommand(std::string serviceName_)
        : serviceName(std::move(serviceName_)) {}

    std::string ServiceName() override { return serviceName; }
    std::int32_t RpcType() override { return 0; }
    RpcRequest& GetRpcRequest() override { return rpcRequest; }
    void ReceivedError(const RpcResponse&) override {}
    void ReceivedResponseBody(const RpcResponse&) override {}
    std::int64_t WaitTime() override { return -1; }

  private:
    RpcRequest rpcRequest;
    std::string serviceName;
};

}  // namespace runmat
