#pragma once
// One TCP (optionally TLS) connection to the gateway carrying length-prefixed
// frames. Used once: NetworkClient makes a new one per attempt and runs
// Connect on a thread of its own. Payloads, errors and state changes go to
// the listener from background threads, never under connectionLock.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "net/transport/ConnectionListener.h"
#include "net/transport/NetworkConfig.h"
#include "net/transport/NetworkConnection.h"
#include "net/transport/NetworkDecoder.h"
#include "net/transport/NetworkEncoder.h"
#include "net/transport/StreamReadListener.h"
#include "net/transport/TcpStream.h"

namespace runmat {

class NetworkTcpConnection : public NetworkConnection,
                             public StreamReadListener,
                             public std::enable_shared_from_this<NetworkTcpConnection> {
  public:
    NetworkTcpConnection(const NetworkConfig& config, std::shared_ptr<ConnectionListener> listener);

    NetworkState GetNetworkState() const override;
    // Blocks for up to two attempts of tcpConnectingTimeoutSeconds each.
    void Connect() override;
    // Closes the socket and reports OnDisconnected, the first time only.
    void Close() override;
    void Send(const Payload& payload) override;

    void OnPayLoadReceived(const Payload& payload) override;
    void OnReceiveEndWithError(const NetworkError& e) override;
    // Delivers the empty payload that marks the end, then closes: a stream
    // the peer has ended must not look connected.
    void OnEndOfStream() override;

    // The host the connection uses (or last tried), and whether it is the backup.
    std::string Host() const;
    bool UsingBackupHost() const;
    // Why the last OnConnectingFailure was reported, for a person to read
    // (the system's connect error, OpenSSL's verify error); empty before.
    std::string FailureReason() const;

  private:
    bool Attempt();
    void SwitchHost();
    void OnConnectCompleted(const std::shared_ptr<TcpStream>& client, const std::error_code& error);
    void OpenStream(const std::shared_ptr<TcpStream>& client);
    void StreamReady(const std::shared_ptr<TcpStream>& client);
    void FailOpening(const std::shared_ptr<TcpStream>& client, ConnectingFailure failure,
                     std::string reason);
    void SendError(const Payload& payload, const NetworkError& e);

    NetworkConfig config;
    std::shared_ptr<ConnectionListener> listener;
    NetworkEncoder encoder;

    mutable std::mutex connectionLock;
    std::condition_variable attemptFinished;
    NetworkState state = NetworkState::NotConnected;
    std::shared_ptr<TcpStream> tcpClient;
    bool attemptDone = false;
    bool streamReady = false;
    bool disconnectReported = false;
    std::shared_ptr<NetworkDecoder> decoder;
    std::string host;
    bool usingBackupHost = false;
    std::string failureReason;
};

}  // namespace runmat
