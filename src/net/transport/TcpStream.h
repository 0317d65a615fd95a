#pragma once
// One TCP socket, optionally wrapped in TLS, with all its operations
// serialised on a strand of the shared I/O threads. NetworkTcpConnection owns
// it; the decoder reads through it. Methods may be called from any thread;
// handlers run on the strand, one at a time, in completion order.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include "net/transport/NetworkConfig.h"
#include "net/transport/Payload.h"

namespace runmat {

class TcpStream : public std::enable_shared_from_this<TcpStream> {
  public:
    using DoneHandler = std::function<void(const std::error_code&)>;
    using ReadHandler = std::function<void(const std::error_code&, std::size_t)>;

    explicit TcpStream(const NetworkConfig& config);

    // Resolves `host` and connects to the first address that answers.
    void AsyncConnect(const std::string& host, std::int32_t port, DoneHandler done);
    // Runs the TLS client handshake for `host` (SNI and certificate name
    // check); fails when it has not finished within `timeoutSeconds`. A
    // failure is described by HandshakeFailure, read in `done`.
    void AsyncHandshake(const std::string& host, std::shared_ptr<asio::ssl::context> context,
                        std::int32_t timeoutSeconds, DoneHandler done);
    // Why the handshake failed, in OpenSSL's words when the certificate was
    // refused ("certificate has expired", "hostname mismatch"). Only for the
    // handshake's done handler, which runs on the strand.
    const std::string& HandshakeFailure() const { return handshakeFailure_; }
    void AsyncReadSome(std::uint8_t* data, std::size_t size, ReadHandler done);
    // Queues a whole frame; frames go out in call order, one write at a time.
    void AsyncWrite(std::shared_ptr<const Payload> frame, DoneHandler done);
    void Close();

    bool IsConnected() const { return connected_.load(); }

  private:
    struct PendingWrite {
        std::shared_ptr<const Payload> frame;
        DoneHandler done;
    };

    void ApplySocketOptions();
    void DescribeHandshakeFailure(const std::error_code& error);
    void WriteNext();
    void CloseOnStrand();

    NetworkConfig config_;
    asio::strand<asio::io_context::executor_type> strand_;
    asio::ip::tcp::resolver resolver_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer handshakeTimer_;
    asio::steady_timer writeTimer_;
    std::shared_ptr<asio::ssl::context> tlsContext_;
    std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    std::deque<PendingWrite> writes_;
    std::atomic<bool> connected_{false};
    bool closed_ = false;
    bool writeTimedOut_ = false;
    std::string handshakeFailure_;
};

}  // namespace runmat
