#include "net/rpc/UdpRpcService.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "common/time/DateTime.h"
#include "common/time/DateUtils.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"

namespace runmat {

UdpRpcService::UdpRpcService(const RpcServiceConfig& rpcServiceConfig_, const NetworkConfig& config,
                             std::shared_ptr<ClockTime> clock_)
    : gate(std::make_shared<ListenerGate>(*this)),
      network(std::make_unique<NetworkUdpConnection>(config, gate)),
      rpcServiceConfig(rpcServiceConfig_),
      clock(std::move(clock_)) {
    // One millisecond further back than the interval, so the first Pump flushes.
    lastFlushTime = NowUs() - std::int64_t{rpcServiceConfig.udpRequestIntervalMS} * 1000 - 1;
    network->Connect();
}

UdpRpcService::~UdpRpcService() {
    gate->Detach();
    network->Close();
}

std::int64_t UdpRpcService::NowMs() const {
    return clock ? clock->GetCurrentTimeLongMs() : DateUtils::DateTimeToUnixMs(UtcNow());
}

std::int64_t UdpRpcService::NowUs() const {
    if (clock) return clock->GetCurrentTimeLongMs() * 1000;
    return std::chrono::duration_cast<std::chrono::microseconds>(UtcNow().time_since_epoch())
        .count();
}

void UdpRpcService::Destroy() {
    network->Close();
}

bool UdpRpcService::SendRpcRequest(std::shared_ptr<IRpcCommand> rpcReq) {
    const std::int32_t id = reqSeqId;
    reqSeqId = reqSeqId + 1 == std::numeric_limits<std::int32_t>::max() ? 0 : reqSeqId + 1;
    rpcReq->GetRpcRequest().id = id;
    // Encoded before it is stored: once in the table the receive thread may
    // hand the command its answer.
    const Payload datagram = EncodeRequest(*rpcReq, id);
    {
        WaitingCommand waiting{NowMs(), std::move(rpcReq), id};
        std::lock_guard guard(waitingCommandsLock);
        waitingCommands.insert_or_assign(id, std::move(waiting));
    }
    // Sent at once rather than at the next flush, so that the rate is bound
    // by the round trip and not by the flush interval; the flushes resend.
    sentSinceFlush.push_back(id);
    network->Send(datagram);
    return true;
}

void UdpRpcService::SendSingletonRpc(IRpc& rpc) {
    SendRequest(rpc, rpc.GetRpcRequest().id);
}

void UdpRpcService::SendRequest(IRpc& rpc, std::int32_t id) {
    network->Send(EncodeRequest(rpc, id));
}

Bytes UdpRpcService::EncodeRequest(IRpc& rpc, std::int32_t id) {
    rpc.PrepareRpcRequest();
    RpcRequest& request = rpc.GetRpcRequest();
    request.id = id;
    request.requestType = rpc.RpcType();
    request.authenticationTicket.reset();
    return MessageWriter::ToBytes(request);
}

void UdpRpcService::Clear() {
    std::lock_guard guard(waitingCommandsLock);
    waitingCommands.clear();
}

std::size_t UdpRpcService::WaitingCount() const {
    std::lock_guard guard(waitingCommandsLock);
    return waitingCommands.size();
}

void UdpRpcService::Pump() {
    if (stopped) {
        sentSinceFlush.clear();
        return;
    }
    const std::int64_t now = NowUs();
    if (now - lastFlushTime > std::int64_t{rpcServiceConfig.udpRequestIntervalMS} * 1000) {
        Flush();
        lastFlushTime = now;
    }
    if (!responsesQueued.load(std::memory_order_acquire)) return;
    // As in RpcService: the lists trade places and keep their capacity.
    std::vector<NetworkResponse> taken = std::move(spareResponses);
    {
        std::lock_guard guard(respQueueLock);
        taken.swap(responses);
        responsesQueued = false;
    }
    for (const NetworkResponse& response : taken) {
        if (response.requestCommand) {
            response.requestCommand->ReceivedResponseBody(response.rpcResponse);
        } else if (OnServerPushEvent.HasSubscribers()) {
            OnServerPushEvent.Raise(response.rpcResponse);
        }
    }
    taken.clear();
    spareResponses = std::move(taken);
}

bool UdpRpcService::WaitForResponses(std::chrono::microseconds timeout) {
    std::unique_lock guard(respQueueLock);
    return responseWait.Wait(guard, timeout, [this] { return !responses.empty(); });
}

void UdpRpcService::Flush() {
    const std::int64_t now = NowMs();
    std::vector<WaitingCommand> copied;
    {
        std::lock_guard guard(waitingCommandsLock);
        copied.reserve(waitingCommands.size());
        for (const auto& [id, waiting] : waitingCommands)
            copied.push_back(waiting);
    }
    std::vector<std::int32_t> timedOut;
    std::vector<Payload> datagrams;
    datagrams.reserve(copied.size());
    // Ids ascend in the table except across the wrap, so the few sent since
    // the last flush are looked up in a sorted list.
    std::sort(sentSinceFlush.begin(), sentSinceFlush.end());
    for (WaitingCommand& waiting : copied) {
        if (now - waiting.sendingTime > rpcServiceConfig.udpTimeoutMS) {
            std::int64_t expected = -1;
            lastCmdLostTime.compare_exchange_strong(expected, now);
            const std::int64_t since = lastCmdLostTime.load();
            if (since >= 0 && now - since > rpcServiceConfig.udpContinousLoseTimeMs) {
                if (OnLoseConnectionEvent.HasSubscribers()) OnLoseConnectionEvent.Raise();
                stopped = true;
            } else {
                timedOut.push_back(waiting.reqId);
            }
        }
        // Queued since the last flush: already sent once in this interval.
        if (std::binary_search(sentSinceFlush.begin(), sentSinceFlush.end(), waiting.reqId)) {
            continue;
        }
        datagrams.push_back(EncodeRequest(*waiting.cmd, waiting.reqId));
    }
    sentSinceFlush.clear();
    // All in one go: one datagram per request, in the table's order.
    network->SendAll(datagrams);
    if (timedOut.empty()) return;
    std::lock_guard guard(waitingCommandsLock);
    for (std::int32_t id : timedOut)
        waitingCommands.erase(id);
}

void UdpRpcService::OnReceived(const Payload& payload) {
    RpcResponse response;
    try {
        MessageReader::MergeFrom(response, payload);
    } catch (const std::exception&) {
        return;  // not one of ours
    }
    lastCmdLostTime = -1;
    std::unique_lock queueGuard(respQueueLock);
    if (response.serverPush) {
        responses.push_back({std::move(response), nullptr, false});
    } else {
        std::lock_guard waitingGuard(waitingCommandsLock);
        const auto found = waitingCommands.find(response.id);
        if (found == waitingCommands.end()) return;  // a duplicate or a late answer
        std::shared_ptr<IRpcCommand> cmd = std::move(found->second.cmd);
        waitingCommands.erase(found);
        responses.push_back({std::move(response), std::move(cmd), true});
    }
    responsesQueued = true;
    const bool wake = responseWait.Waiting();
    queueGuard.unlock();
    if (wake) responseWait.Wake();
}

}  // namespace runmat
