#pragma once
// The waiting send of RpcService::SendRpcRequestRoutine, as a routine the
// owner steps once per frame on the main thread: wait (polling every
// RoutineInterval) for the outstanding request to clear, send the command,
// wait for its answer, and treat a wait that runs out like a send error
// (resend or give up), one frame apart. Waits are counted in polling
// intervals, not measured.

#include <cstdint>
#include <memory>

#include "net/rpc/IRpcCommand.h"
#include "net/rpc/WaitingRpcResponse.h"

namespace runmat {

class RpcService;

class RpcRequestRoutine {
  public:
    RpcRequestRoutine(RpcService& service, std::shared_ptr<IRpcCommand> rpcCmd);

    // Runs up to the first wait; called by SendRpcRequestRoutine.
    void Start();
    // Advances by one frame of `frameSeconds`; false once the routine ended.
    bool Update(float frameSeconds);
    bool Running() const { return step_ != Step::Done; }

  private:
    enum class Step { WaitForPrevious, WaitForAnswer, ResendNextFrame, Done };

    void Run();
    // One poll of the waiting task; true when the wait has ended.
    bool Poll(WaitingRpcResponse& waiting, std::int64_t limitSeconds);
    void BeginWait(WaitingRpcResponse& waiting);
    std::int64_t Limit() const;

    RpcService& service_;
    std::shared_ptr<IRpcCommand> rpcCmd_;
    Step step_ = Step::WaitForPrevious;
    WaitingRpcResponse waiting_;
    float sleepLeft_ = 0.0f;
};

}  // namespace runmat
