/*
 * Holds at most one current TCP connection and replaces it instead of reconnecting it, leaving the
 * connect and the close of the old one to background threads. The lock guards the pointer; Close
 * and SendAsync take it out or copy it, then call the connection unlocked. Connections report
 * through the gate, which Shutdown shuts first.
 */
#include "net/transport/NetworkClient.h"

namespace runmat {

NetworkClient::NetworkClient(const NetworkConfig& config_, ConnectionListener& listener_)
    : config(config_), listener(std::make_shared<ListenerGate>(listener_)) {}

NetworkClient::~NetworkClient() {
    Shutdown();
}

void NetworkClient::Shutdown() {
    // Detached first, so the close below reports nothing to a listener that may be going away;
    // joined last, so queued connects and closes finish before the members are destroyed.
    listener->Detach();
    Close();
    threads.JoinAll();
}

void NetworkClient::ConnectAsync(bool force) {
    std::lock_guard guard(currentConnectionLock);
    if (!force && connection) {
        const NetworkState state = connection->GetNetworkState();
        if (state == NetworkState::Connected || state == NetworkState::Connecting ||
            state == NetworkState::ConnectingResponded) {
            return;
        }
    }
    // Queued before the new connect, but the two may run on different threads, so the old
    // connection can still be closing while the new one connects.
    CloseInBackgroundLocked();
    connection = std::make_shared<NetworkTcpConnection>(config, listener);
    // The work holds its own reference, so a later call may replace the member while Connect is
    // still running.
    threads.Spawn([next = connection] { next->Connect(); });
}

void NetworkClient::DisconnectAsync() {
    std::lock_guard guard(currentConnectionLock);
    CloseInBackgroundLocked();
}

void NetworkClient::CloseInBackgroundLocked() {
    if (!connection) return;
    threads.Spawn([old = std::move(connection)] { old->Close(); });
    connection.reset();
}

void NetworkClient::Close() {
    std::shared_ptr<NetworkTcpConnection> current;
    {
        std::lock_guard guard(currentConnectionLock);
        current = std::move(connection);
        connection.reset();
    }
    // Closed outside the lock: Close reports OnDisconnected, whose handler may
    // call back into this client.
    if (current) current->Close();
}

void NetworkClient::SendAsync(const Payload& payload) {
    std::shared_ptr<NetworkTcpConnection> current;
    {
        std::lock_guard guard(currentConnectionLock);
        current = connection;
    }
    // With no current connection the payload is dropped and no send error is reported.
    if (current) current->Send(payload);
}

NetworkState NetworkClient::GetNetworkState() const {
    std::lock_guard guard(currentConnectionLock);
    return connection ? connection->GetNetworkState() : NetworkState::NotConnected;
}

bool NetworkClient::IsConnected() const {
    return GetNetworkState() == NetworkState::Connected;
}

void NetworkClient::CloseCurrentConnection(const std::shared_ptr<NetworkConnection>& old) {
    if (old) old->Close();
}

std::shared_ptr<NetworkTcpConnection> NetworkClient::CurrentConnection() const {
    std::lock_guard guard(currentConnectionLock);
    return connection;
}

}  // namespace runmat
