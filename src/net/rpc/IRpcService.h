#pragma once
// The request-response channel the application talks to. Every operation is
// for the main thread; answers reach commands only inside Pump.

#include <memory>
#include <string>

#include "net/rpc/IAuditChange.h"
#include "net/rpc/IRpcCommand.h"

namespace runmat {

class RpcRequestRoutine;

class IRpcService {
  public:
    virtual ~IRpcService() = default;

    virtual void OnResume() = 0;
    virtual void OnPause() = 0;
    virtual void Pump() = 0;
    virtual bool HasOutgoingRequest() const = 0;
    virtual void Connect(bool force) = 0;
    virtual void CancelCurrentRequest() = 0;
    virtual bool SendRpcRequest(std::shared_ptr<IRpcCommand> rpcReq) = 0;
    virtual std::unique_ptr<RpcRequestRoutine> SendRpcRequestRoutine(
        std::shared_ptr<IRpcCommand> rpcReq) = 0;
    virtual bool QueueAuditChange(const std::string& serviceName,
                                  std::shared_ptr<IAuditChange> auditChange) = 0;
    virtual void ForceFlush() = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;
};

}  // namespace runmat
