#pragma once
// What a connection reports to the layer above it. Every call arrives on a
// background thread (connect, I/O or UDP receive thread), never on the main
// thread; implementations hand work over to their own thread themselves.

#include "net/transport/ConnectingFailure.h"
#include "net/transport/NetworkError.h"
#include "net/transport/Payload.h"

namespace runmat {

class ConnectionListener {
  public:
    virtual ~ConnectionListener() = default;

    virtual void OnConnectingFailure(ConnectingFailure failure) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnSendError(const Payload& payload, const NetworkError& e) = 0;
    virtual void OnReceived(const Payload& payload) = 0;
    virtual void OnReceiveError(const NetworkError& e) = 0;
};

}  // namespace runmat
