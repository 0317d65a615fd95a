/*
 * Steps one command through waiting, sending and resending without blocking for the answer. Start
 * and Update both lead into Run, which moves on until Poll asks for a sleep. Poll learns of an
 * answer only by finding the service's outstanding request gone, so a cancelled command ends the
 * routine as well. The service is held by reference and must outlive the routine.
 */
#include "net/rpc/RpcRequestRoutine.h"

#include "net/rpc/RpcService.h"

namespace runmat {

RpcRequestRoutine::RpcRequestRoutine(RpcService& service, std::shared_ptr<IRpcCommand> rpcCmd)
    : service_(service), rpcCmd_(std::move(rpcCmd)) {}

std::int64_t RpcRequestRoutine::Limit() const {
    const std::int64_t own = rpcCmd_->WaitTime();
    return own > 0 ? own : service_.ServiceConfig().MaxRequestWaitingSecs;
}

void RpcRequestRoutine::Start() {
    waiting_ = WaitingRpcResponse();
    Run();
}

bool RpcRequestRoutine::Update(float frameSeconds) {
    if (step_ == Step::Done) return false;
    sleepLeft_ -= frameSeconds;
    if (step_ == Step::ResendNextFrame) {
        step_ = Step::WaitForAnswer;
        waiting_ = WaitingRpcResponse();
        sleepLeft_ = 0.0f;
    }
    if (sleepLeft_ <= 0.0f) Run();
    return step_ != Step::Done;
}

bool RpcRequestRoutine::Poll(WaitingRpcResponse& waiting, std::int64_t limitSeconds) {
    if (!service_.HasOutgoingRequest()) {
        waiting.isResponded = true;
        return true;
    }
    // Each poll that sleeps adds one interval, however long the frame was. With a limit of 2 and
    // an interval of 0.5, four polls sleep and the fifth ends the wait.
    if (waiting.totalWaitingTime < static_cast<float>(limitSeconds)) {
        const float interval = service_.ServiceConfig().RoutineInterval;
        waiting.totalWaitingTime += interval;
        sleepLeft_ = interval;
        return false;
    }
    waiting.isResponded = false;
    return true;
}

void RpcRequestRoutine::Run() {
    for (;;) {
        switch (step_) {
            case Step::WaitForPrevious:
                if (!Poll(waiting_, Limit())) return;
                if (!waiting_.isResponded) service_.ForgetCurrentRequest();
                service_.SendOutstanding(rpcCmd_);
                step_ = Step::WaitForAnswer;
                waiting_ = WaitingRpcResponse();
                break;
            case Step::WaitForAnswer:
                if (!Poll(waiting_, Limit())) return;
                if (waiting_.isResponded) {
                    step_ = Step::Done;
                    return;
                }
                // Resends at once or gives up and clears the request. After giving up, the next
                // frame's poll finds nothing outstanding and the routine is done.
                service_.HandleSendError(NetworkError("no answer within the waiting time"));
                step_ = Step::ResendNextFrame;
                return;
            case Step::ResendNextFrame:
            case Step::Done:
                return;
        }
    }
}

}  // namespace runmat
