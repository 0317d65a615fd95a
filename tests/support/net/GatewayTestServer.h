#pragma once
// A gateway stand-in for the network tests: listens on loopback on a free
// port (TCP, optionally TLS with TestCertificates, and UDP on the same port
// number), runs on its own thread, records every frame and datagram, and
// answers through handlers the test installs. It can push frames, send bytes
// in pieces, close connections and drop a share of the UDP datagrams. The
// calls that change how it behaves (closing, refusing, pausing) have taken
// effect when they return.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/transport/Payload.h"
#include "support/net/TestCertificates.h"

namespace runmat::test {

class GatewayTestServer {
  public:
    using Handler = std::function<std::vector<Payload>(const Payload& received)>;
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kWait{5000};

    // With `certificates` the TCP side speaks TLS with that server certificate.
    explicit GatewayTestServer(const TestCertificates* certificates = nullptr);
    GatewayTestServer(const GatewayTestServer&) = delete;
    GatewayTestServer& operator=(const GatewayTestServer&) = delete;
    ~GatewayTestServer();

    std::int32_t Port() const { return port_; }

    // Called on the server thread for every TCP frame payload; the payloads it
    // returns go back on the same connection as frames.
    void SetFrameHandler(Handler handler);
    // Called for every UDP datagram that is not dropped; returned payloads go
    // back to the sender as datagrams.
    void SetDatagramHandler(Handler handler);
    // Drops that share (0..1) of incoming datagrams before recording them,
    // drawn from a generator seeded with `seed`.
    void SetUdpDropShare(double share, std::uint32_t seed = 1);

    // Frames `payload` and sends it on every open connection.
    void SendFrame(const Payload& payload);
    // Sends `bytes` unframed on every open connection, split into pieces of
    // the given sizes (the rest goes last) with `gap` between pieces.
    void SendBytes(const Payload& bytes, std::vector<std::size_t> pieces = {},
                   std::chrono::milliseconds gap = std::chrono::milliseconds(5));
    void SendDatagram(const Payload& payload);
    void CloseConnections();
    // Accepted connections are closed at once from now on (or again accepted).
    void SetRefuseConnections(bool refuse);
    // Closes the listening socket: later connection attempts are refused.
    void StopListening();
    // Leaves the bytes of connections accepted from now on unread; turned
    // off, the connections left unread start reading.
    void SetReadPaused(bool paused);

    std::size_t AcceptedCount() const;
    std::size_t OpenConnectionCount() const;
    std::vector<Payload> Frames() const;
    std::vector<Payload> Datagrams() const;
    std::size_t DroppedDatagramCount() const;

    // Polls `condition` until it holds or `timeout` passes; re-checked at every
    // recorded event. True when it held.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWait);
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = kWait);
    bool WaitForDatagrams(std::size_t count, std::chrono::milliseconds timeout = kWait);
    bool WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout = kWait);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::int32_t port_ = 0;
};

}  // namespace runmat::test
