#pragma once
// The peer of the network benchmarks: echoes every TCP byte and every UDP
// datagram straight back, on loopback, on its own thread. An RpcRequest
// holding only id, requestType and requestBody encodes exactly like the
// RpcResponse answering it (fields 1, 8, 9), so the same echo serves the
// bare ping-pong and the RPC services alike.

#include <cstdint>
#include <memory>

namespace runmat::bench {

class EchoServer {
  public:
    EchoServer();
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    std::uint16_t Port() const { return port_; }

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

}  // namespace runmat::bench
