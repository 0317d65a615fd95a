#pragma once
// The connecting half of ConnectionListener as an interface of its own, for
// code that only cares whether a connection came up. Nothing in the client
// implements it; it is kept for applications that do.

#include "net/transport/ConnectingFailure.h"

namespace runmat {

class NetworkListener {
  public:
    virtual ~NetworkListener() = default;

    virtual void OnConnectingFailure(ConnectingFailure failure) = 0;
    virtual void OnConnected() = 0;
};

}  // namespace runmat
