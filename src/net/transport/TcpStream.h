#pragma once
// One TCP socket, optionally wrapped in TLS, with its operations serialised
// on a strand of the shared I/O threads. NetworkTcpConnection owns it; the
// decoder reads through it. Methods may be called from any thread; handlers
// run on the strand, one at a time, in completion order.
//
// The one exception is a write on a plain stream with no write in progress:
// the caller's thread sends it at once, without a hand-off to an I/O thread
// (which costs a wake-up per request). Every call on the plain socket, on the
// strand or off it, is made under socketLock_, so no two overlap, as Asio
// requires of a shared socket; a pending read is not a call in progress (the
// reactor works on a copy of the descriptor), but starting the next one is,
// and it takes the lock too. A TLS stream's pending read runs the TLS engine
// in handlers on the strand, so its writes stay on the strand.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
    // A frame sent at once reports success on the calling thread; a failure,
    // and any frame that had to wait, is reported on the strand.
    void AsyncWrite(std::shared_ptr<const Payload> frame, DoneHandler done);
    void Close();

    bool IsConnected() const { return connected_.load(); }

  private:
    struct PendingWrite {
        std::shared_ptr<const Payload> frame;
        DoneHandler done;
        std::size_t sent = 0;  // bytes of the frame already on the wire
    };

    void ApplySocketOptions();
    void DescribeHandshakeFailure(const std::error_code& error);
    // Sends as much of the front frame as the socket takes without waiting;
    // true when all of it went. socketLock_ held, plain stream only.
    bool SendNow(std::error_code& error);
    // On the strand, socketLock_ held: starts the asynchronous write of the
    // front frame.
    void WriteNext();
    void OnWritten(const std::error_code& error);
    void CloseOnStrand();

    NetworkConfig config_;
    asio::strand<asio::io_context::executor_type> strand_;
    asio::ip::tcp::resolver resolver_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer handshakeTimer_;
    asio::steady_timer writeTimer_;
    std::shared_ptr<asio::ssl::context> tlsContext_;
    std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    // Guards the calls on the socket (see the top), the write queue and the
    // flags below. Never held while a handler of a caller runs.
    std::mutex socketLock_;
    // The front frame is being written, or is about to be by a hand-off to
    // the strand; the frames behind it wait for its completion.
    std::deque<PendingWrite> writes_;
    bool writing_ = false;  // an asynchronous write of the front frame is in flight
    bool encrypted_ = false;
    std::atomic<bool> connected_{false};
    bool closed_ = false;
    bool writeTimedOut_ = false;
    std::string handshakeFailure_;
};

}  // namespace runmat
