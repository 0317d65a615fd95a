#pragma once
// RPC over the gateway's TCP connection, one outstanding request at a time:
// numbers and sends requests (in gateway frames by default), batches audit
// changes, resends after send errors, reconnects for a limited time and
// reports the gateway's notices. The main thread calls Pump every frame and
// the send operations; answers are queued by I/O threads and delivered to
// commands and OnServerPushEvent only in Pump. The other events come on I/O
// threads. respQueueLock guards the queue, the outstanding command, the
// status and the request numbering. After a drop it reconnects with paced
// attempts; Close stops that until the next Connect.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/time/ClockTime.h"
#include "net/messages/RpcResponse.h"
#include "net/messages/VersionInfoTO.h"
#include "net/rpc/AuthTicketService.h"
#include "net/rpc/IRpcService.h"
#include "net/rpc/NetEvent.h"
#include "net/rpc/NetworkIssueSignalType.h"
#include "net/rpc/NetworkResponse.h"
#include "net/rpc/ReconnectPacer.h"
#include "net/rpc/ResponseWait.h"
#include "net/rpc/RpcRequestStatus.h"
#include "net/rpc/RpcServiceConfig.h"
#include "net/transport/ConnectionListener.h"
#include "net/transport/NetworkClient.h"
#include "net/transport/NetworkConfig.h"

namespace runmat {

class RpcService : public IRpcService, public ConnectionListener {
  public:
    // With no clock the service reads the system's UTC clock.
    RpcService(const NetworkConfig& config, const RpcServiceConfig& rpcServiceConfig,
               std::shared_ptr<AuthTicketService> ticketService,
               std::shared_ptr<ClockTime> clock = nullptr);
    ~RpcService() override;

    void OnResume() override { Connect(false); }
    void OnPause() override { Flush(); }
    // Advances the flush countdown by the time since the previous Pump.
    void Pump() override;
    // Advances the flush countdown by `frameSeconds` (for callers that own
    // the frame time, and tests).
    void Pump(float frameSeconds);
    // Blocks the calling thread until an answer or push is waiting for Pump,
    // or until `timeout` has passed; true when one is waiting. For a caller
    // with nothing else to do between frames (a tool, a benchmark), which
    // would otherwise spin on Pump: the thread sleeps in the system, like a
    // blocking read, and the I/O thread that queues the answer wakes it.
    bool WaitForResponses(std::chrono::microseconds timeout);
    bool HasOutgoingRequest() const override;
    void Connect(bool force) override;
    void CancelCurrentRequest() override;
    bool SendRpcRequest(std::shared_ptr<IRpcCommand> rpcReq) override;
    std::unique_ptr<RpcRequestRoutine> SendRpcRequestRoutine(
        std::shared_ptr<IRpcCommand> rpcReq) override;
    bool QueueAuditChange(const std::string& serviceName,
                          std::shared_ptr<IAuditChange> auditChange) override;
    void ForceFlush() override { FlushCurrentRequest(true); }
    void Flush() override { FlushCurrentRequest(false); }
    // Closed stays closed: no reconnection attempt follows until Connect.
    void Close() override;

    bool IsConnected() const { return netClient.IsConnected(); }
    // Sends `rpc` at once, outside the one-request discipline: no id, no answer.
    void SendSingletonRpc(IRpc& rpc);
    Bytes CreateGatewayRequest(const std::string& service, const RpcRequest& rpcRequest) const;

    RpcRequestStatus Status() const;
    std::shared_ptr<IRpcCommand> CurrentRequest() const;
    NetworkClient& Client() { return netClient; }
    // Where request numbering continues (the next request gets `id` + 1);
    // for tests and restarts.
    void SetRequestSequenceId(std::int32_t id);

    // Used by RpcRequestRoutine: make `rpcCmd` outstanding whatever is, and
    // flush; forget the outstanding request; handle a send that never got
    // an answer like a send error.
    void SendOutstanding(std::shared_ptr<IRpcCommand> rpcCmd);
    void ForgetCurrentRequest();
    void HandleSendError(const NetworkError& e);
    const RpcServiceConfig& ServiceConfig() const { return rpcServiceConfig; }

    // ConnectionListener, called on the network's background threads.
    void OnConnectingFailure(ConnectingFailure failure) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSendError(const Payload& payload, const NetworkError& e) override;
    void OnReceived(const Payload& payload) override;
    void OnReceiveError(const NetworkError& e) override;

    NetEvent<> OnLoseConnectionEvent;
    NetEvent<std::shared_ptr<IRpcCommand>, NetworkError> OnRequestSendingFailureEvent;
    NetEvent<> OnReceivingFailureEvent;
    NetEvent<RpcResponse> OnServerPushEvent;
    NetEvent<> OnServerConnectedEvent;
    NetEvent<NetworkIssueSignalType> OnSignalNetworkIssueEvent;
    NetEvent<> OnMaintenanceEvent;
    NetEvent<std::string, std::int32_t> OnRedirectHostEvent;
    NetEvent<bool, std::optional<VersionInfoTO>> OnNewerVersionEvent;

    std::atomic<bool> handleDisconnections{true};

  private:
    void FlushCurrentRequest(bool force);
    // Numbers and encodes the outstanding request; respQueueLock held.
    Bytes PrepareCurrentLocked();
    void SetCurrentLocked(std::shared_ptr<IRpcCommand> command);
    void HandleDisconnection();
    // Both return false when the answer queue had no room for the payload.
    bool GatewayPath(const Payload& payload);
    bool RpcPath(const Bytes& payload);
    std::size_t InflateLimit() const;
    std::int64_t NowMs() const;

    NetworkClient netClient;
    NetworkConfig config;
    RpcServiceConfig rpcServiceConfig;
    std::shared_ptr<AuthTicketService> ticketService;
    std::shared_ptr<ClockTime> clock;

    mutable std::mutex respQueueLock;
    std::int32_t rpcSequenceId = 0;
    std::shared_ptr<IRpcCommand> currentRequest;
    RpcRequestStatus rpcRequestStatus = RpcRequestStatus::NoRequest;
    std::vector<NetworkResponse> responses;
    std::int64_t queuedBytes = 0;                 // encoded size of `responses`
    std::vector<NetworkResponse> spareResponses;  // main thread only
    // Mirrors of `currentRequest != nullptr` and `!responses.empty()`, written
    // under respQueueLock, read without it.
    std::atomic<bool> outstanding{false};
    std::atomic<bool> responsesQueued{false};
    ResponseWait responseWait;  // under respQueueLock

    float timeToAutoFlush = 0.0f;  // main thread only
    std::optional<std::chrono::steady_clock::time_point> lastPump;
    std::atomic<std::int64_t> lastDisconnectionTime{0};
    std::atomic<std::int32_t> numOfResend{0};
    ReconnectPacer reconnectPacer;
};

}  // namespace runmat
