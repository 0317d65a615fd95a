/*
 * Takes one connection from dialling through optional TLS to framed traffic and a single close.
 * Connect blocks in Attempt until OnConnectCompleted, run by the stream's callback, answers or
 * time runs out. A successful answer continues through OpenStream to StreamReady, which starts the
 * decoder. Later read and write failures are reported first and then end in Close. The state and
 * the current stream are shared under connectionLock, which is released before the listener is
 * called.
 */
#include "net/transport/NetworkTcpConnection.h"

#include <chrono>

#include <asio/error.hpp>

#include "net/transport/TlsClientContext.h"

namespace runmat {

NetworkTcpConnection::NetworkTcpConnection(const NetworkConfig& config_,
                                           std::shared_ptr<ConnectionListener> listener_)
    : config(config_),
      listener(std::move(listener_)),
      tcpClient(std::make_shared<TcpStream>(config_)),
      host(config_.host) {}

NetworkState NetworkTcpConnection::GetNetworkState() const {
    std::lock_guard guard(connectionLock);
    return state;
}

std::string NetworkTcpConnection::Host() const {
    std::lock_guard guard(connectionLock);
    return host;
}

bool NetworkTcpConnection::UsingBackupHost() const {
    std::lock_guard guard(connectionLock);
    return usingBackupHost;
}

std::string NetworkTcpConnection::FailureReason() const {
    std::lock_guard guard(connectionLock);
    return failureReason;
}

void NetworkTcpConnection::Connect() {
    bool valid = false;
    {
        // Checking and leaving NotConnected under one lock lets a single caller dial; a second
        // Connect gets InvalidConnectionState.
        std::lock_guard guard(connectionLock);
        valid = state == NetworkState::NotConnected;
        if (valid) state = NetworkState::Connecting;
    }
    if (!valid) {
        listener->OnConnectingFailure(ConnectingFailure::InvalidConnectionState);
        return;
    }
    if (!Attempt()) {
        {
            std::lock_guard guard(connectionLock);
            if (state == NetworkState::Closed) return;  // closed while connecting
            // Replacing tcpClient along with the host matters: OnConnectCompleted compares
            // streams, so a late answer from the first attempt cannot pass for the second. If
            // there is no different backup, the same host is tried again.
            SwitchHost();
            tcpClient->Close();
            tcpClient = std::make_shared<TcpStream>(config);
        }
        if (!Attempt()) {
            {
                std::lock_guard guard(connectionLock);
                if (state == NetworkState::Closed) return;
                tcpClient->Close();
                state = NetworkState::Closed;
                // OnConnectingFailure stands in for the disconnect report, so a later Close stays
                // silent.
                disconnectReported = true;
                // A system error recorded by either attempt is kept; the timeout text is used only
                // when there is none.
                if (failureReason.empty()) {
                    failureReason = "no answer within " +
                                    std::to_string(config.tcpConnectingTimeoutSeconds) + " s";
                }
            }
            listener->OnConnectingFailure(ConnectingFailure::TimeOut);
            return;
        }
    }
    std::lock_guard guard(connectionLock);
    // OnConnectCompleted may already have set Connected, or Close may have set Closed; neither may
    // be moved back.
    if (state == NetworkState::Connecting) state = NetworkState::ConnectingResponded;
}

// True means the TCP connect succeeded in time and nobody closed the connection meanwhile. TLS is
// not part of the result, so a failed handshake does not lead to the backup host.
bool NetworkTcpConnection::Attempt() {
    std::shared_ptr<TcpStream> client;
    std::string target;
    {
        std::lock_guard guard(connectionLock);
        client = tcpClient;
        target = host;
        // Reset before dialling, because the answer may arrive before the wait below begins; the
        // wait's predicate then sees it at once.
        attemptDone = false;
    }
    client->AsyncConnect(target, config.port,
                         [self = shared_from_this(), client](const std::error_code& error) {
                             self->OnConnectCompleted(client, error);
                         });
    std::unique_lock guard(connectionLock);
    const bool answered =
        attemptFinished.wait_for(guard, std::chrono::seconds(config.tcpConnectingTimeoutSeconds),
                                 [&] { return attemptDone || state == NetworkState::Closed; });
    return answered && state != NetworkState::Closed && client->IsConnected();
}

// With host "a" and backup "b", the first call selects "b" and another would return to "a". Equal
// names or an empty alternative leave the host unchanged.
void NetworkTcpConnection::SwitchHost() {
    if (config.backupHost == config.host) return;
    if (usingBackupHost && !config.host.empty()) {
        host = config.host;
        usingBackupHost = false;
    } else if (!usingBackupHost && !config.backupHost.empty()) {
        host = config.backupHost;
        usingBackupHost = true;
    }
}

void NetworkTcpConnection::OnConnectCompleted(const std::shared_ptr<TcpStream>& client,
                                              const std::error_code& error) {
    {
        std::lock_guard guard(connectionLock);
        if (client != tcpClient) {
            // A late answer to an attempt that already timed out.
            client->Close();
            return;
        }
        // Set for failures too, so a refused connection moves Attempt on immediately instead of
        // using up the whole timeout.
        attemptDone = true;
        attemptFinished.notify_all();
        if (error) failureReason = error.message();
        const bool connected = !error && client->IsConnected();
        // Close may have run while the connect was under way; the fresh socket is then dropped,
        // not revived.
        if (!connected ||
            (state != NetworkState::Connecting && state != NetworkState::ConnectingResponded)) {
            client->Close();
            return;
        }
        state = NetworkState::Connected;
    }
    // Called after the lock is released, since OpenStream and StreamReady take the same
    // non-recursive mutex.
    OpenStream(client);
}

void NetworkTcpConnection::OpenStream(const std::shared_ptr<TcpStream>& client) {
    if (!config.useSsl) return StreamReady(client);
    std::shared_ptr<asio::ssl::context> context;
    try {
        context = TlsClientContext::Create(config.caFile);
    } catch (const std::exception& e) {
        return FailOpening(client, ConnectingFailure::Error, e.what());
    }
    // The handshake gets the host actually dialled, which is the backup after a switch.
    client->AsyncHandshake(Host(), std::move(context), config.tcpConnectingTimeoutSeconds,
                           [self = shared_from_this(), client](const std::error_code& error) {
                               if (error) {
                                   self->FailOpening(client, ConnectingFailure::SSLFailed,
                                                     client->HandshakeFailure());
                               } else {
                                   self->StreamReady(client);
                               }
                           });
}

void NetworkTcpConnection::FailOpening(const std::shared_ptr<TcpStream>& client,
                                       ConnectingFailure failure, std::string reason) {
    {
        std::lock_guard guard(connectionLock);
        // Whoever closed the connection first has already dealt with reporting, so a handshake
        // ended by Close adds no failure.
        if (state == NetworkState::Closed) return;
        failureReason = std::move(reason);
        // A connection whose stream never opened is of no use; leaving it
        // Connected would also stop the client from ever dialling again.
        state = NetworkState::Closed;
        disconnectReported = true;
    }
    client->Close();
    listener->OnConnectingFailure(failure);
}

void NetworkTcpConnection::StreamReady(const std::shared_ptr<TcpStream>& client) {
    std::shared_ptr<NetworkDecoder> reader;
    {
        std::lock_guard guard(connectionLock);
        // Close may have come during the handshake. Because the decoder is stored under this same
        // lock, Close either finds it and stops it, or this check sees Closed.
        if (state != NetworkState::Connected) return;
        streamReady = true;
        // The connection owns the decoder, so the decoder gets a weak pointer back; a strong one
        // would form a cycle.
        reader = std::make_shared<NetworkDecoder>(client, weak_from_this(), config.frameLengthSize,
                                                  config.maxFrameLength);
        decoder = reader;
    }
    // Announced before reading starts, so no payload can reach the listener ahead of OnConnected.
    listener->OnConnected();
    reader->Start();
}

void NetworkTcpConnection::OnPayLoadReceived(const Payload& payload) {
    listener->OnReceived(payload);
}

void NetworkTcpConnection::OnEndOfStream() {
    listener->OnReceived(Payload());
    Close();
}

void NetworkTcpConnection::OnReceiveEndWithError(const NetworkError& e) {
    // Reported before Close, so the listener learns the cause ahead of OnDisconnected.
    listener->OnReceiveError(e);
    Close();
}

void NetworkTcpConnection::Send(const Payload& payload) {
    std::shared_ptr<TcpStream> client;
    {
        std::lock_guard guard(connectionLock);
        // Connected is set before TLS finishes, so streamReady is also needed to keep payloads off
        // a stream still in its handshake.
        if (state == NetworkState::Connected && streamReady && tcpClient->IsConnected()) {
            client = tcpClient;
        }
    }
    if (!client) {
        // This does not touch disconnectReported, so each Send on an unready connection reports
        // again.
        listener->OnDisconnected();
        return;
    }
    std::shared_ptr<const Payload> frame;
    try {
        frame = std::make_shared<const Payload>(encoder.Encode(payload));
    } catch (const std::exception& e) {
        return SendError(payload, NetworkError(e.what()));
    }
    // The callback holds the frame and the connection, keeping both alive until the write
    // completes.
    client->AsyncWrite(frame, [self = shared_from_this(), frame](const std::error_code& error) {
        // Writes cut short by Close end here without a send error.
        if (!error || self->GetNetworkState() == NetworkState::Closed) return;
        // The listener gets back the payload without its header: a 304-byte frame yields the
        // original 300 bytes.
        const Payload sent(frame->begin() + NetworkEncoder::kHeaderSize, frame->end());
        self->SendError(sent, NetworkError(error));
    });
}

void NetworkTcpConnection::SendError(const Payload& payload, const NetworkError& e) {
    listener->OnSendError(payload, e);
    Close();
}

// May be called repeatedly and in any state; tcpClient exists from construction, so there is
// always a stream to close.
void NetworkTcpConnection::Close() {
    std::shared_ptr<TcpStream> client;
    std::shared_ptr<NetworkDecoder> reader;
    bool report = false;
    {
        std::lock_guard guard(connectionLock);
        state = NetworkState::Closed;
        streamReady = false;
        client = tcpClient;
        reader = std::move(decoder);
        report = !disconnectReported;
        disconnectReported = true;
        // Wakes an Attempt still waiting, which then sees Closed and gives up before its timeout.
        attemptFinished.notify_all();
    }
    // The decoder is stopped before the socket closes, so the read that this ends delivers no
    // error.
    if (reader) reader->Stop();
    client->Close();
    if (report) listener->OnDisconnected();
}

}  // namespace runmat
