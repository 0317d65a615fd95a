/*
 * Carries one command at a time to the wire and its answer back to the main thread. A send makes
 * the command current, then FlushCurrentRequest numbers and encodes it under respQueueLock and
 * hands the bytes to netClient. Frames return on I/O threads through OnReceived to RpcPath, which
 * matches them to the command, queues them and frees the slot for Pump to deliver. The lock is not
 * recursive, so flushing, raising events and delivering answers happen with it released.
 */
#include "net/rpc/RpcService.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/compression/Compression.h"
#include "common/time/DateTime.h"
#include "common/time/DateUtils.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "net/messages/ReqGatewayMessage.h"
#include "net/messages/RespGatewayMessage.h"
#include "net/rpc/AuditChangeRpcCommand.h"
#include "net/rpc/RpcRequestRoutine.h"

namespace runmat {

namespace {

constexpr const char* kClientProtocolVersion = "1.0.0.0";

template <class Event, class... Args>
void RaiseIfSubscribed(const Event& event, const Args&... args) {
    if (event.HasSubscribers()) event.Raise(args...);
}

}  // namespace

RpcService::RpcService(const NetworkConfig& config_, const RpcServiceConfig& rpcServiceConfig_,
                       std::shared_ptr<AuthTicketService> ticketService_,
                       std::shared_ptr<ClockTime> clock_)
    : netClient(config_, *this),
      config(config_),
      rpcServiceConfig(rpcServiceConfig_),
      ticketService(ticketService_ ? std::move(ticketService_)
                                   : std::make_shared<AuthTicketService>()),
      clock(std::move(clock_)),
      reconnectPacer(std::chrono::milliseconds(rpcServiceConfig_.reconnectMinDelayMS),
                     std::chrono::milliseconds(rpcServiceConfig_.reconnectMaxDelayMS),
                     [this] { netClient.ConnectAsync(false); }) {}

RpcService::~RpcService() {
    // No I/O thread may call into this object once its members start to go.
    reconnectPacer.Stop();
    netClient.Shutdown();
}

std::int64_t RpcService::NowMs() const {
    return clock ? clock->GetCurrentTimeLongMs() : DateUtils::DateTimeToUnixMs(UtcNow());
}

void RpcService::Pump() {
    const auto now = std::chrono::steady_clock::now();
    const float frameSeconds =
        lastPump ? std::chrono::duration<float>(now - *lastPump).count() : 0.0f;
    lastPump = now;
    Pump(frameSeconds);
}

void RpcService::Pump(float frameSeconds) {
    if (HasOutgoingRequest()) {
        // Reloads a countdown that has run out. With a delay of 1 s and frames of 0.4 s it goes
        // 0.6, 0.2, -0.2 and flushes on the third Pump. For a request already sent, that flush
        // sends nothing and raises FlushDelay.
        if (timeToAutoFlush <= 0.0f) timeToAutoFlush = rpcServiceConfig.FlushAuditDelaySeconds;
        timeToAutoFlush -= frameSeconds;
        if (timeToAutoFlush <= 0.0f) Flush();
    } else {
        // The countdown starts afresh with the next request.
        timeToAutoFlush = 0.0f;
    }

    // Checked without the lock: a tight Pump loop must not keep the I/O
    // threads waiting for respQueueLock.
    if (!responsesQueued.load(std::memory_order_acquire)) return;
    // The two lists trade places, so neither side allocates once both have
    // grown. A Pump from inside a callback finds the spare taken and uses a
    // list of its own.
    std::vector<NetworkResponse> taken = std::move(spareResponses);
    {
        std::lock_guard guard(respQueueLock);
        taken.swap(responses);
        queuedBytes = 0;
        responsesQueued = false;
    }
    for (const NetworkResponse& response : taken) {
        const RpcResponse& rpcResponse = response.rpcResponse;
        // Pushes, and answers that did not match the command outstanding when they arrived, go to
        // OnServerPushEvent. requestCommand is not null in this branch, because requested is set
        // only when there was a command.
        if (!rpcResponse.serverPush && response.IsRequestedResponse()) {
            if (rpcResponse.error) {
                response.requestCommand->ReceivedError(rpcResponse);
            } else {
                response.requestCommand->ReceivedResponseBody(rpcResponse);
            }
        } else {
            RaiseIfSubscribed(OnServerPushEvent, rpcResponse);
        }
    }
    taken.clear();
    spareResponses = std::move(taken);
}

bool RpcService::WaitForResponses(std::chrono::microseconds timeout) {
    std::unique_lock guard(respQueueLock);
    return responseWait.Wait(guard, timeout, [this] { return !responses.empty(); });
}

bool RpcService::HasOutgoingRequest() const {
    return outstanding.load(std::memory_order_acquire);
}

// The only place that assigns currentRequest, which keeps the outstanding mirror in step with it.
// The caller holds respQueueLock and sets rpcRequestStatus itself where it has to change.
void RpcService::SetCurrentLocked(std::shared_ptr<IRpcCommand> command) {
    currentRequest = std::move(command);
    outstanding = currentRequest != nullptr;
}

RpcRequestStatus RpcService::Status() const {
    std::lock_guard guard(respQueueLock);
    return rpcRequestStatus;
}

std::shared_ptr<IRpcCommand> RpcService::CurrentRequest() const {
    std::lock_guard guard(respQueueLock);
    return currentRequest;
}

void RpcService::Connect(bool force) {
    // Needed even when connected: while the pacer is stopped, HandleDisconnection ignores every
    // failure, including that of the attempt started here.
    reconnectPacer.Resume();
    if (netClient.GetNetworkState() != NetworkState::Connected) netClient.ConnectAsync(force);
}

// The command gets no callback. If its answer still comes, it no longer matches and goes to
// OnServerPushEvent.
void RpcService::ForgetCurrentRequest() {
    std::lock_guard guard(respQueueLock);
    SetCurrentLocked(nullptr);
    rpcRequestStatus = RpcRequestStatus::NoRequest;
}

void RpcService::CancelCurrentRequest() {
    ForgetCurrentRequest();
}

void RpcService::Close() {
    // Stopped first: the OnDisconnected that closing reports must not start
    // a new connection.
    reconnectPacer.Stop();
    ForgetCurrentRequest();
    netClient.Close();
}

void RpcService::SetRequestSequenceId(std::int32_t id) {
    std::lock_guard guard(respQueueLock);
    rpcSequenceId = id;
}

bool RpcService::SendRpcRequest(std::shared_ptr<IRpcCommand> rpcReq) {
    {
        std::lock_guard guard(respQueueLock);
        if (currentRequest) return false;
        SetCurrentLocked(std::move(rpcReq));
    }
    Flush();
    return true;
}

void RpcService::SendOutstanding(std::shared_ptr<IRpcCommand> rpcCmd) {
    {
        std::lock_guard guard(respQueueLock);
        SetCurrentLocked(std::move(rpcCmd));
        // Without this reset, the Sent status of a replaced command would make the flush below
        // only signal FlushDelay.
        rpcRequestStatus = RpcRequestStatus::NoRequest;
    }
    Flush();
}

std::unique_ptr<RpcRequestRoutine> RpcService::SendRpcRequestRoutine(
    std::shared_ptr<IRpcCommand> rpcReq) {
    auto routine = std::make_unique<RpcRequestRoutine>(*this, std::move(rpcReq));
    routine->Start();
    return routine;
}

// Adds a change to the batch for its service, starting a batch when nothing is outstanding. False
// means the change was not taken and the caller still has it to queue: either a batch is already
// on its way, or the slot holds another service's batch or another kind of command, which is then
// flushed.
bool RpcService::QueueAuditChange(const std::string& serviceName,
                                  std::shared_ptr<IAuditChange> auditChange) {
    bool flushNow = false;
    bool queued = false;
    {
        std::lock_guard guard(respQueueLock);
        if (!currentRequest) {
            rpcRequestStatus = RpcRequestStatus::Queueing;
            SetCurrentLocked(std::make_shared<AuditChangeRpcCommand>(serviceName));
        }
        auto* audits = dynamic_cast<AuditChangeRpcCommand*>(currentRequest.get());
        if (audits != nullptr && (rpcRequestStatus == RpcRequestStatus::Sending ||
                                  rpcRequestStatus == RpcRequestStatus::Sent)) {
            return false;
        }
        if (audits != nullptr && audits->ServiceName() == serviceName) {
            audits->GetAudits().push_back(std::move(auditChange));
            // With FlushAuditsAtCount at 10, the tenth change sends the batch. The flush itself
            // waits until the lock is released, because it takes the lock again.
            flushNow = static_cast<float>(audits->GetAudits().size()) >=
                       rpcServiceConfig.FlushAuditsAtCount;
            queued = true;
        } else {
            flushNow = true;
        }
    }
    if (flushNow) Flush();
    return queued;
}

void RpcService::FlushCurrentRequest(bool force) {
    Bytes payload;
    bool delayed = false;
    {
        std::lock_guard guard(respQueueLock);
        if (!currentRequest) return;
        // An unforced flush leaves a request that is on its way alone. Sending it again gives it a
        // new id, and an answer to the first copy would then no longer complete the command.
        delayed = !force && (rpcRequestStatus == RpcRequestStatus::Sending ||
                             rpcRequestStatus == RpcRequestStatus::Sent);
        if (!delayed) payload = PrepareCurrentLocked();
    }
    if (delayed) {
        RaiseIfSubscribed(OnSignalNetworkIssueEvent, NetworkIssueSignalType::FlushDelay);
        return;
    }
    netClient.SendAsync(payload);
}

Bytes RpcService::PrepareCurrentLocked() {
    rpcRequestStatus = RpcRequestStatus::Sending;
    // Ids stay positive: after the largest int32 the count starts at 1 again.
    rpcSequenceId =
        rpcSequenceId == std::numeric_limits<std::int32_t>::max() ? 1 : rpcSequenceId + 1;
    currentRequest->PrepareRpcRequest();
    RpcRequest& request = currentRequest->GetRpcRequest();
    request.id = rpcSequenceId;
    request.requestType = currentRequest->RpcType();
    request.authenticationTicket = ticketService->Ticket();
    Bytes payload = rpcServiceConfig.isGatewayRequest
                        ? CreateGatewayRequest(currentRequest->ServiceName(), request)
                        : MessageWriter::ToBytes(request);
    // Marked before the send, so an answer that comes back first is not
    // overwritten.
    rpcRequestStatus = RpcRequestStatus::Sent;
    return payload;
}

// Wraps the encoded RPC as bytes inside a gateway message. tokenid repeats the RPC's id in
// decimal, 42 as "42", so the id must be set before this is called.
Bytes RpcService::CreateGatewayRequest(const std::string& service,
                                       const RpcRequest& rpcRequest) const {
    ReqGatewayMessage message;
    message.dataType = GatewayRequestType::SendData;
    message.rpcPayload = MessageWriter::ToBytes(rpcRequest);
    GatewayRequestHeader& header = message.header.emplace();
    header.platform = Platform::IOS;
    header.authentication = ticketService->Ticket();
    header.service = service;
    header.tokenid = std::to_string(rpcRequest.id);
    header.userId = ticketService->UserId();
    header.version = kClientProtocolVersion;
    return MessageWriter::ToBytes(message);
}

void RpcService::SendSingletonRpc(IRpc& rpc) {
    RpcRequest& request = rpc.GetRpcRequest();
    request.authenticationTicket = ticketService->Ticket();
    netClient.SendAsync(rpcServiceConfig.isGatewayRequest
                            ? CreateGatewayRequest(rpc.ServiceName(), request)
                            : MessageWriter::ToBytes(request));
}

void RpcService::OnReceived(const Payload& payload) {
    // Any received frame shows that the link works, so later send errors get the full
    // RpcMaxRetries again.
    numOfResend = 0;
    bool queued = true;
    try {
        queued = rpcServiceConfig.isGatewayRequest ? GatewayPath(payload) : RpcPath(payload);
    } catch (const std::exception& e) {
        OnReceiveError(NetworkError(std::string("cannot handle a frame: ") + e.what()));
        return;
    }
    if (!queued) {
        // Dropping the answer quietly could leave a command waiting for it
        // for ever; a server that outruns Pump this far is broken.
        OnReceiveError(NetworkError("answers waiting for Pump exceed " +
                                    std::to_string(rpcServiceConfig.maxQueuedResponseBytes) +
                                    " bytes"));
        netClient.Close();
        return;
    }
    // Only data that was handled resets the pace. A server that accepts connections and drops them
    // without sending anything keeps the delay growing.
    if (!payload.empty()) reconnectPacer.ResetDelay();
}

std::size_t RpcService::InflateLimit() const {
    // A negative limit becomes 0; cast directly, it would turn into a huge size_t and lift the
    // limit.
    return static_cast<std::size_t>(
        std::max<std::int32_t>(config.maxInflatedLength.value_or(config.maxFrameLength), 0));
}

bool RpcService::GatewayPath(const Payload& payload) {
    RespGatewayMessage message;
    MessageReader::MergeFrom(message, payload);
    if (!message.header) throw std::runtime_error("gateway frame without a header");
    const GatewayResponseHeader& header = *message.header;
    // These three statuses end the frame here: a payload it may carry is not read, and the
    // outstanding command is not completed.
    switch (header.status) {
        case GatewayStatus::GW_UNDER_MAINTENANCE:
            RaiseIfSubscribed(OnMaintenanceEvent);
            return true;
        case GatewayStatus::GW_FORCED_UPGRADE_REQUIRED:
            RaiseIfSubscribed(OnNewerVersionEvent, true, header.newversion);
            return true;
        case GatewayStatus::GW_REDIRECT:
            RaiseIfSubscribed(OnRedirectHostEvent, header.redirectHost.value_or(std::string()),
                              header.redirectPort);
            return true;
        default:
            break;
    }
    if (!message.rpcPayload) return true;
    const bool queued = header.compressed
                            ? RpcPath(Compression::Decompress(*message.rpcPayload, InflateLimit()))
                            : RpcPath(*message.rpcPayload);
    if (queued && header.newversion) {
        RaiseIfSubscribed(OnNewerVersionEvent, false, header.newversion);
    }
    return queued;
}

bool RpcService::RpcPath(const Bytes& payload) {
    RpcResponse response;
    MessageReader::MergeFrom(response, payload);
    const auto size = static_cast<std::int64_t>(payload.size());
    std::unique_lock guard(respQueueLock);
    // Compares with the room left: with a maximum of 1000 and 900 queued, 100 bytes fit and 101
    // are refused. A payload above the maximum is refused even when the queue is empty.
    if (size > rpcServiceConfig.maxQueuedResponseBytes - queuedBytes) return false;
    queuedBytes += size;
    NetworkResponse queued{std::move(response), currentRequest, false};
    // Both id and type must match. With request 8 outstanding, a late answer to 7 is queued as not
    // requested and leaves 8 waiting.
    if (currentRequest) {
        const RpcRequest& request = currentRequest->GetRpcRequest();
        queued.requested = request.id == queued.rpcResponse.id &&
                           request.requestType == queued.rpcResponse.requestType;
    }
    // A push never frees the slot, even if its id and type match.
    const bool answered = queued.requested && !queued.rpcResponse.serverPush;
    responses.push_back(std::move(queued));
    // Flagged before the request clears: whoever sees no outstanding request
    // (HasOutgoingRequest reads without the lock) finds its answer in the
    // very next Pump.
    responsesQueued = true;
    if (answered) {
        SetCurrentLocked(nullptr);
        rpcRequestStatus = RpcRequestStatus::Responded;
    }
    // Read under the lock: a thread that starts waiting later finds responses filled and does not
    // sleep, so no wakeup is lost.
    const bool wake = responseWait.Waiting();
    guard.unlock();
    if (wake) responseWait.Wake();
    return true;
}

void RpcService::OnSendError(const Payload&, const NetworkError& e) {
    HandleSendError(e);
}

// Counts failures since the last received frame or the last time it gave up: with RpcMaxRetries at
// 3, three errors resend and the fourth gives up. RpcRequestRoutine also calls it, on the main
// thread, when a wait runs out.
void RpcService::HandleSendError(const NetworkError& e) {
    RaiseIfSubscribed(OnSignalNetworkIssueEvent, NetworkIssueSignalType::Sending);
    if (numOfResend < rpcServiceConfig.RpcMaxRetries) {
        ++numOfResend;
        // Forced, because the status is normally Sent by now and a plain flush would only signal
        // FlushDelay.
        FlushCurrentRequest(true);
        return;
    }
    // Kept so that the event can pass on the command after the slot is cleared; null when nothing
    // was outstanding. With the slot already free, a subscriber can send the next command from
    // within the event.
    std::shared_ptr<IRpcCommand> failed;
    {
        std::lock_guard guard(respQueueLock);
        failed = currentRequest;
        SetCurrentLocked(nullptr);
        rpcRequestStatus = RpcRequestStatus::NoRequest;
    }
    numOfResend = 0;
    RaiseIfSubscribed(OnRequestSendingFailureEvent, failed, e);
}

void RpcService::OnReceiveError(const NetworkError&) {
    RaiseIfSubscribed(OnSignalNetworkIssueEvent, NetworkIssueSignalType::Receiving);
    RaiseIfSubscribed(OnReceivingFailureEvent);
}

void RpcService::OnConnected() {
    // Negative means no disconnection since this connection, so the next one opens a new
    // reconnection window. The pacer's delay stays as it is until data arrives.
    lastDisconnectionTime = -1;
    RaiseIfSubscribed(OnServerConnectedEvent);
}

void RpcService::OnConnectingFailure(ConnectingFailure) {
    HandleDisconnection();
}

void RpcService::OnDisconnected() {
    HandleDisconnection();
}

void RpcService::HandleDisconnection() {
    if (!handleDisconnections) return;
    // Closed on purpose: nothing is lost and nothing is to be re-established.
    if (reconnectPacer.Stopped()) return;
    if (config.autoReconnecting) {
        RaiseIfSubscribed(OnSignalNetworkIssueEvent, NetworkIssueSignalType::Reconnecting);
        const std::int64_t now = NowMs();
        std::int64_t first = lastDisconnectionTime.load();
        if (first < 0) {
            lastDisconnectionTime = now;
            first = now;
        }
        // The window runs from the first failure, not the latest. With a maximum of 60000 ms, a
        // failure after 59999 schedules an attempt and one after 60000 raises
        // OnLoseConnectionEvent, as do later ones until OnConnected clears the time.
        if (now - first < config.maxAutoReconnectingMillsecs) {
            // An attempt already waiting covers this disconnection too.
            reconnectPacer.Schedule();
            return;
        }
    }
    RaiseIfSubscribed(OnLoseConnectionEvent);
}

}  // namespace runmat
