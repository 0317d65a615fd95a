#pragma once
// A ConnectionListener that forwards to another one until Detach. Connections
// hold the gate, not the real listener, so an owner (an RPC service) can be
// destroyed while I/O completions of its old connections are still queued:
// Detach waits for calls in progress and later calls go nowhere.

#include <condition_variable>
#include <mutex>

#include "net/transport/ConnectionListener.h"

namespace runmat {

class ListenerGate : public ConnectionListener {
  public:
    explicit ListenerGate(ConnectionListener& target) : target_(&target) {}

    // After Detach returns no call reaches the target any more. Called from
    // inside a forwarded call it does not wait for that call to end.
    void Detach();

    void OnConnectingFailure(ConnectingFailure failure) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnSendError(const Payload& payload, const NetworkError& e) override;
    void OnReceived(const Payload& payload) override;
    void OnReceiveError(const NetworkError& e) override;

  private:
    template <typename Call>
    void Forward(Call&& call);

    std::mutex lock_;
    std::condition_variable idle_;
    ConnectionListener* target_;
    int active_ = 0;
};

}  // namespace runmat
