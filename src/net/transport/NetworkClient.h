#pragma once
// Owns the current TCP connection to the gateway and replaces it on demand.
// Connecting and closing run on threads of their own so callers (the RPC
// service, on the main thread or on I/O threads) never block. Shutdown, also
// run by the destructor, guarantees that no listener call follows it.

#include <memory>
#include <mutex>

#include "net/transport/BackgroundThreads.h"
#include "net/transport/ConnectionListener.h"
#include "net/transport/ListenerGate.h"
#include "net/transport/NetworkConfig.h"
#include "net/transport/NetworkTcpConnection.h"

namespace runmat {

class NetworkClient {
  public:
    NetworkClient(const NetworkConfig& config, ConnectionListener& listener);
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;
    ~NetworkClient();

    void ConnectAsync(bool force);
    void DisconnectAsync();
    void Close();
    void SendAsync(const Payload& payload);
    NetworkState GetNetworkState() const;
    bool IsConnected() const;
    void CloseCurrentConnection(const std::shared_ptr<NetworkConnection>& connection);

    // The connection in use, or none; for inspection (host, backup use).
    std::shared_ptr<NetworkTcpConnection> CurrentConnection() const;
    // Stops every listener call, closes the connection and joins the threads.
    void Shutdown();

  private:
    void CloseInBackgroundLocked();

    NetworkConfig config;
    std::shared_ptr<ListenerGate> listener;
    mutable std::mutex currentConnectionLock;
    std::shared_ptr<NetworkTcpConnection> connection;
    BackgroundThreads threads;
};

}  // namespace runmat
