#pragma once
// RPC over UDP, many requests at a time: each request is sent when it is
// queued, waits in a table keyed by its id and is sent again on every flush
// (every udpRequestIntervalMS) until its answer arrives or it times out. Answers are matched by id
// on the UDP receive thread and delivered to their commands on the main thread in Pump. When
// time-outs go on for longer than udpContinousLoseTimeMs the service raises OnLoseConnectionEvent
// and stops. Bare RpcRequest and RpcResponse datagrams, no gateway frames, no ticket. Lock order:
// respQueueLock before waitingCommandsLock.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/time/ClockTime.h"
#include "net/messages/RpcResponse.h"
#include "net/rpc/IRpc.h"
#include "net/rpc/NetEvent.h"
#include "net/rpc/NetworkResponse.h"
#include "net/rpc/ResponseWait.h"
#include "net/rpc/RpcServiceConfig.h"
#include "net/rpc/WaitingCommand.h"
#include "net/transport/DummyConnectionListener.h"
#include "net/transport/ListenerGate.h"
#include "net/transport/NetworkConfig.h"
#include "net/transport/NetworkUdpConnection.h"

namespace runmat {

class UdpRpcService : public DummyConnectionListener {
  public:
    // Connects at once. With no clock the service reads the system's UTC clock.
    UdpRpcService(const RpcServiceConfig& rpcServiceConfig, const NetworkConfig& config,
                  std::shared_ptr<ClockTime> clock = nullptr);
    UdpRpcService(const UdpRpcService&) = delete;
    UdpRpcService& operator=(const UdpRpcService&) = delete;
    ~UdpRpcService() override;

    // Sends the request and queues it for the flushes to resend. Always true.
    bool SendRpcRequest(std::shared_ptr<IRpcCommand> rpcReq);
    // Sends `rpc` once, at once, with its own id and no answer awaited.
    void SendSingletonRpc(IRpc& rpc);
    void Pump();
    // Blocks the calling thread until an answer or push is waiting for Pump,
    // or until `timeout` has passed; true when one is waiting. Like
    // RpcService::WaitForResponses, for callers that would spin on Pump.
    bool WaitForResponses(std::chrono::microseconds timeout);
    void Clear();
    void Run() { stopped = false; }
    void Stop() { stopped = true; }
    bool Stopped() const { return stopped; }
    void Destroy();

    std::size_t WaitingCount() const;
    std::int32_t NextRequestId() const { return reqSeqId; }
    // Where numbering continues (0 to 2147483646); for tests and restarts.
    void SetNextRequestId(std::int32_t id) { reqSeqId = id; }
    NetworkUdpConnection& Network() { return *network; }

    // Called on the UDP receive thread.
    void OnReceived(const Payload& payload) override;

    NetEvent<RpcResponse> OnServerPushEvent;
    NetEvent<> OnLoseConnectionEvent;

  private:
    void Flush();
    void SendRequest(IRpc& rpc, std::int32_t id);
    // Prepares the request, numbers it `id` and encodes it for a datagram.
    static Bytes EncodeRequest(IRpc& rpc, std::int32_t id);
    std::int64_t NowMs() const;
    // Finer than NowMs, so a zero flush interval means every Pump.
    std::int64_t NowUs() const;

    std::shared_ptr<ListenerGate> gate;
    std::unique_ptr<NetworkUdpConnection> network;
    RpcServiceConfig rpcServiceConfig;
    std::shared_ptr<ClockTime> clock;
    std::map<std::int32_t, WaitingCommand> waitingCommands;
    mutable std::mutex waitingCommandsLock;
    std::int32_t reqSeqId = 1;                 // main thread only
    std::vector<std::int32_t> sentSinceFlush;  // main thread only
    std::int64_t lastFlushTime = 0;            // microseconds
    std::atomic<bool> stopped{false};
    std::atomic<std::int64_t> lastCmdLostTime{-1};
    std::mutex respQueueLock;
    std::vector<NetworkResponse> responses;
    std::vector<NetworkResponse> spareResponses;  // main thread only
    std::atomic<bool> responsesQueued{false};     // !responses.empty(), read without the lock
    ResponseWait responseWait;                    // under respQueueLock
};

}  // namespace runmat
