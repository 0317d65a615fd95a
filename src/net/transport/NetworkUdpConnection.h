#pragma once
// A UDP "connection" to the gateway: one payload per datagram, no framing.
// The address is resolved at construction; Connect starts the dedicated
// receive thread, which hands every datagram to the listener. Send and Close
// may be called from any thread; Close joins the receive thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "net/transport/ConnectionListener.h"
#include "net/transport/NetworkConfig.h"
#include "net/transport/NetworkConnection.h"
#include "net/transport/Payload.h"

namespace runmat {

class NetworkUdpConnection : public NetworkConnection {
  public:
    NetworkUdpConnection(const NetworkConfig& config, std::shared_ptr<ConnectionListener> listener);
    NetworkUdpConnection(const NetworkUdpConnection&) = delete;
    NetworkUdpConnection& operator=(const NetworkUdpConnection&) = delete;
    ~NetworkUdpConnection() override;

    NetworkState GetNetworkState() const override { return state.load(); }
    void Connect() override;
    void Close() override;
    // Payloads longer than maxUdpDatagramSize are dropped without a report.
    void Send(const Payload& payload) override;
    // Sends each payload as one datagram, in order, as Send would one by one
    // (same drops, same error reports), but hands them to the system in as
    // few calls as it allows: a flush of many requests then costs one system
    // call and wakes the peer once instead of once per datagram.
    void SendAll(const std::vector<Payload>& payloads);

    // The error reported when the system took only `sent` of `expected`
    // bytes of a datagram.
    static NetworkError ShortSendError(std::size_t expected, std::size_t sent);

    // When the last datagram arrived; the epoch when none has.
    std::chrono::system_clock::time_point LastReceiveTime() const;
    // The server address in use, if the host could be resolved.
    std::optional<asio::ip::udp::endpoint> EndPoint() const { return endPoint; }

  private:
    struct SendResult {
        std::size_t sent = 0;
        std::error_code error;
    };

    bool Sendable(const Payload& payload) const;
    // One result per payload; called with connectionLock held and the socket open.
    void SendLocked(const std::vector<const Payload*>& payloads, std::vector<SendResult>& results);
    void ReportSent(const Payload& payload, const SendResult& result);
    void Resolve();
    void ReceiveNext();
    void StopReceiveThread();

    std::atomic<NetworkState> state{NetworkState::NotConnected};
    // Guards sock: sending and re-arming the receive share it, so a flush of
    // many datagrams never makes the receive thread sleep on the lock;
    // Connect and Close take it alone.
    std::shared_mutex connectionLock;
    NetworkConfig config;
    std::shared_ptr<ConnectionListener> listener;
    asio::io_context receiveContext;
    std::thread run;
    asio::ip::udp::socket sock;
    std::optional<asio::ip::udp::endpoint> endPoint;
    std::vector<std::uint8_t> inBuffer;
    Payload received;  // receive thread only
    std::atomic<std::int64_t> lastReceiveMs{0};
    bool disconnectReported = false;
};

}  // namespace runmat
