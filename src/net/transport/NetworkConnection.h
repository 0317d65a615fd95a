#pragma once
// One connection to the gateway, TCP or UDP. Connect, Close and Send may be
// called from any thread; results come back through the connection's
// ConnectionListener.

#include "net/transport/NetworkState.h"
#include "net/transport/Payload.h"

namespace runmat {

class NetworkConnection {
  public:
    virtual ~NetworkConnection() = default;

    virtual NetworkState GetNetworkState() const = 0;
    virtual void Connect() = 0;
    virtual void Close() = 0;
    virtual void Send(const Payload& payload) = 0;
};

}  // namespace runmat
