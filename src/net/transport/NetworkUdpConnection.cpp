/*
 * Exchanges datagrams with one peer over a connected UDP socket. The constructor resolves the host
 * and opens the socket; Connect fixes the peer, queues the first receive and starts the thread
 * that runs receiveContext. Each completed receive queues the next until the state leaves
 * Connected. Senders hold connectionLock shared and can run side by side, while Close and the
 * destructor hold it exclusively to close the socket.
 */
#include "net/transport/NetworkUdpConnection.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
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
    // The receive callback uses a plain this pointer, so the thread is dealt with before the
    // members go away. Unlike Close, destruction does not report OnDisconnected.
    StopReceiveThread();
}

// Runs inside the constructor and lets no standard exception out: a failure is logged and leaves
// endPoint empty, which Connect later reports as a connecting failure.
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
        // Without an IPv4 address the loop runs through, so the last address listed is the one
        // taken.
        if (!chosen && !results.empty()) {
            for (const auto& entry : results)
                chosen = entry.endpoint();
        }
        if (!chosen) throw std::invalid_argument("no address for host");
        // The socket is opened only now because its protocol family must match the chosen address.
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
            // Connecting a UDP socket sends nothing; it only sets the peer, so success does not
            // show that a server is there.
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
        // Queued before the thread starts, because an asio context with no pending work returns
        // from its run at once.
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
                           // Closing the socket completes the pending receive with an error; this
                           // check drops it and ends the chain.
                           if (state != NetworkState::Connected) return;
                           if (error) {
                               // An error while still Connected is reported, and receiving then
                               // goes on.
                               listener->OnReceiveError(NetworkError(error));
                           } else {
                               lastReceiveMs = NowUnixMs();
                               // Reused for every datagram; listeners copy what they keep.
                               received.assign(inBuffer.begin(), inBuffer.begin() + count);
                               listener->OnReceived(received);
                           }
                           // Taken only after the listener returns, so a callback may itself call
                           // Send or Close without deadlocking. After such a Close, ReceiveNext
                           // sees the state and queues nothing.
                           std::shared_lock guard(connectionLock);
                           ReceiveNext();
                       });
}

// With the default limit, 508 bytes pass and 509 do not. Both send paths drop an oversized payload
// without a listener call.
bool NetworkUdpConnection::Sendable(const Payload& payload) const {
    return payload.size() <= static_cast<std::size_t>(std::max(config.maxUdpDatagramSize, 0));
}

void NetworkUdpConnection::Send(const Payload& payload) {
    if (!Sendable(payload)) return;
    SendResult result;
    {
        std::shared_lock guard(connectionLock);
        if (!sock.is_open()) return;
        result.sent = sock.send(asio::buffer(payload), 0, result.error);
    }
    // Reported after the lock is released, so the listener can close the connection from its
    // callback.
    ReportSent(payload, result);
}

void NetworkUdpConnection::SendAll(const std::vector<Payload>& payloads) {
    // Points into the caller's payloads instead of copying them, which holds because sending
    // finishes before this method returns.
    std::vector<const Payload*> batch;
    batch.reserve(payloads.size());
    for (const Payload& payload : payloads) {
        if (Sendable(payload)) batch.push_back(&payload);
    }
    if (batch.empty()) return;
    // Indexed like batch, not like payloads: sizes 100, 600 and 200 under a limit of 508 leave two
    // entries, and results[1] belongs to the third payload.
    std::vector<SendResult> results(batch.size());
    {
        std::shared_lock guard(connectionLock);
        if (!sock.is_open()) return;
        SendLocked(batch, results);
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
        ReportSent(*batch[i], results[i]);
}

void NetworkUdpConnection::SendLocked(const std::vector<const Payload*>& payloads,
                                      std::vector<SendResult>& results) {
#if defined(__linux__)
    // The socket is connected, so the messages need no address.
    std::vector<iovec> parts(payloads.size());
    std::vector<mmsghdr> messages(payloads.size());
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        // iovec has no const form; sending only reads the bytes.
        parts[i].iov_base = const_cast<std::uint8_t*>(payloads[i]->data());
        parts[i].iov_len = payloads[i]->size();
        messages[i] = {};
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    std::size_t next = 0;
    while (next < messages.size()) {
        // sendmmsg may send fewer than asked and gives an error only when the first message fails.
        // With five messages, a return of 2 moves next to 2; if the following call fails, that
        // error goes to message 2 and sending resumes at 3.
        const int count = ::sendmmsg(sock.native_handle(), messages.data() + next,
                                     static_cast<unsigned>(messages.size() - next), 0);
        // An interrupted call sent nothing, so the same messages are tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // The datagram at `next` failed; the ones after it are still tried.
            results[next].error =
                std::error_code(count < 0 ? errno : EAGAIN, std::system_category());
            ++next;
            continue;
        }
        for (int i = 0; i < count; ++i, ++next)
            results[next].sent = messages[next].msg_len;
    }
#else
    for (std::size_t i = 0; i < payloads.size(); ++i)
        results[i].sent = sock.send(asio::buffer(*payloads[i]), 0, results[i].error);
#endif
}

// A complete send is silent; an error or a short count gives one OnSendError for that payload.
void NetworkUdpConnection::ReportSent(const Payload& payload, const SendResult& result) {
    if (result.error) {
        listener->OnSendError(payload, NetworkError(result.error));
    } else if (result.sent < payload.size()) {
        listener->OnSendError(payload, ShortSendError(payload.size(), result.sent));
    }
}

NetworkError NetworkUdpConnection::ShortSendError(std::size_t expected, std::size_t sent) {
    return NetworkError("expect to send " + std::to_string(expected) + " bytes but actually sent " +
                        std::to_string(sent));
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
    // Reported before the receive thread is joined, so a receive callback may still be finishing
    // at this point.
    if (report) listener->OnDisconnected();
    StopReceiveThread();
}

void NetworkUdpConnection::StopReceiveThread() {
    // There is nothing to stop if Connect never started the thread or an earlier call already
    // joined it.
    if (!run.joinable()) return;
    // A thread cannot join itself.
    if (run.get_id() == std::this_thread::get_id()) {
        // Closed from a receive callback: the loop ends once the callback returns.
        run.detach();
        return;
    }
    run.join();
}

// Only successful receives update this time; receive errors leave it unchanged.
std::chrono::system_clock::time_point NetworkUdpConnection::LastReceiveTime() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(lastReceiveMs.load()));
}

}  // namespace runmat
