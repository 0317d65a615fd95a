#include "net/transport/NetworkUdpConnection.h"

#include <pthread.h>

#include <string>

#include <asio/error.hpp>

#include "common/logging/LogHub.h"
#include "net/transport/IoThreads.h"

namespace runmat {

namespace {

std::int64_t NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

NetworkUdpConnection::NetworkUdpConnection(const NetworkConfig& config_,
                                           std::shared_ptr<ConnectionListener> listener_)
    : config(config_),
      listener(std::move(listener_)),
      sock(receiveContext),
      inBuffer(static_cast<std::size_t>(std::max(config_.inBufferSize, 1))) {
    Resolve();
}

NetworkUdpConnection::~NetworkUdpConnection() {
    {
        std::lock_guard guard(connectionLock);
        state = NetworkState::Closed;
        std::error_code ignored;
        sock.close(ignored);
    }
    StopReceiveThread();
}

void NetworkUdpConnection::Resolve() {
    try {
        asio::ip::udp::resolver resolver(receiveContext);
        const auto results = resolver.resolve(config.host, std::to_string(config.port));
        std::optional<asio::ip::udp::endpoint> chosen;
        for (const auto& entry : results) {
            if (entry.endpoint().address().is_v4()) {
                chosen = entry.endpoint();
                break;
            }
        }
        if (!chosen && !results.empty()) {
            for (const auto& entry : results)
                chosen = entry.endpoint();
        }
        if (!chosen) throw std::invalid_argument("no address for host");
        sock.open(chosen->protocol());
        // Non-blocking from the start: a full send buffer is a send error,
        // never a stalled main thread.
        sock.non_blocking(true);
        endPoint = chosen;
    } catch (const std::exception& e) {
        LogHub::Error(1, "failed to decide ipv4 or ipv6 by host " + config.host + ". " + e.what());
        std::error_code ignored;
        sock.close(ignored);
    }
}

void NetworkUdpConnection::Connect() {
    if (state != NetworkState::NotConnected) {
        listener->OnConnectingFailure(ConnectingFailure::InvalidConnectionState);
        return;
    }
    std::error_code error;
    {
        std::lock_guard guard(connectionLock);
        if (!endPoint || !sock.is_open()) {
            error = asio::error::host_not_found;
        } else {
            sock.connect(*endPoint, error);
        }
        if (!error) state = NetworkState::Connected;
    }
    if (error) {
        listener->OnConnectingFailure(ConnectingFailure::Error);
        return;
    }
    {
        std::lock_guard guard(connectionLock);
        ReceiveNext();
    }
    run = std::thread([this] {
        pthread_setname_np(pthread_self(), "udp receive");
        IoThreads::Run(receiveContext);
    });
}

// Called with connectionLock held (shared or not), so Close cannot close the
// socket under it.
void NetworkUdpConnection::ReceiveNext() {
    if (state != NetworkState::Connected) return;
    sock.async_receive(asio::buffer(inBuffer),
                       [this](const std::error_code& error, std::size_t count) {
                           if (state != NetworkState::Connected) return;
                           if (error) {
                               listener->OnReceiveError(NetworkError(error));
                           } else {
                               lastReceiveMs = NowUnixMs();
                               // Reused for every datagram; listeners copy what they keep.
                               received.assign(inBuffer.begin(), inBuffer.begin() + count);
                               listener->OnReceived(received);
                           }
                           std::shared_lock guard(connectionLock);
                           ReceiveNext();
                       });
}

void NetworkUdpConnection::Send(const Payload& payload) {
    if (payload.size() > static_cast<std::size_t>(std::max(config.maxUdpDatagramSize, 0))) return;
    std::error_code error;
    std::size_t sent = 0;
    {
        std::shared_lock guard(connectionLock);
        if (!sock.is_open()) return;
        sent = sock.send(asio::buffer(payload), 0, error);
    }
    if (error) {
        listener->OnSendError(payload, NetworkError(error));
    } else if (sent < payload.size()) {
        listener->OnSendError(payload,
                              NetworkError("expect to send " + std::to_string(payload.size()) +
                                           " bytes but actually sent " + std::to_string(sent)));
    }
}

void NetworkUdpConnection::Close() {
    bool report = false;
    {
        std::lock_guard guard(connectionLock);
        state = NetworkState::Closed;
        std::error_code ignored;
        sock.close(ignored);
        report = !disconnectReported;
        disconnectReported = true;
    }
    if (report) listener->OnDisconnected();
    StopReceiveThread();
}

void NetworkUdpConnection::StopReceiveThread() {
    if (!run.joinable()) return;
    if (run.get_id() == std::this_thread::get_id()) {
        // Closed from a receive callback: the loop ends once the callback returns.
        run.detach();
        return;
    }
    run.join();
}

std::chrono::system_clock::time_point NetworkUdpConnection::LastReceiveTime() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(lastReceiveMs.load()));
}

}  // namespace runmat
