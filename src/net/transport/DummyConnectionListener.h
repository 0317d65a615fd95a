#pragma once
// A ConnectionListener that ignores every report, for connections whose
// events nobody needs (and as a base for listeners that want only a few).

#include "net/transport/ConnectionListener.h"

namespace runmat {

class DummyConnectionListener : public ConnectionListener {
  public:
    void OnConnectingFailure(ConnectingFailure) override {}
    void OnConnected() override {}
    void OnDisconnected() override {}
    void OnSendError(const Payload&, const NetworkError&) override {}
    void OnReceived(const Payload&) override {}
    void OnReceiveError(const NetworkError&) override {}
};

}  // namespace runmat
