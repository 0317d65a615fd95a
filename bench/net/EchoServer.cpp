/*
 * Echoes TCP streams and UDP datagrams on one loopback port number. The constructor binds both
 * sockets, queues the first accept and receive, and then starts the thread that runs the handlers.
 * Each handler queues the next operation, which keeps the chains going without a loop. Since they
 * all run on that one thread, the buffers and the peer address need no lock.
 */
#include "EchoServer.h"

#include <array>
#include <thread>

#include <asio/buffer.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

namespace runmat::bench {

namespace {

using asio::ip::tcp;
using asio::ip::udp;

// Nothing keeps a list of sessions: the pending handler holds the shared pointer, and a session is
// freed once a read or write fails and no handler is left.
class EchoSession : public std::enable_shared_from_this<EchoSession> {
  public:
    explicit EchoSession(tcp::socket socket) : socket_(std::move(socket)) {
        // Turns off Nagle's algorithm, which could hold back small echoes and distort the
        // round-trip times.
        socket_.set_option(tcp::no_delay(true));
    }

    // The next read starts only after the whole write has finished, so the buffer is not
    // overwritten while it is being sent. The object must already be owned by a shared pointer.
    void Read() {
        socket_.async_read_some(
            asio::buffer(buffer_),
            [self = shared_from_this()](const std::error_code& error, std::size_t n) {
                if (error) return;
                asio::async_write(self->socket_, asio::buffer(self->buffer_.data(), n),
                                  [self](const std::error_code& writeError, std::size_t) {
                                      if (!writeError) self->Read();
                                  });
            });
    }

  private:
    tcp::socket socket_;
    std::array<std::uint8_t, 65536> buffer_{};
};

}  // namespace

class EchoServer::Impl {
  public:
    Impl() : acceptor(io), udpSocket(io), work(io.get_executor()) {
        const auto loopback = asio::ip::make_address("127.0.0.1");
        // Port 0 lets the system choose a free TCP port, but the same number may be taken for UDP.
        // The bind then reports an error and the loop tries another pair.
        for (;;) {
            acceptor = tcp::acceptor(io, tcp::endpoint(loopback, 0));
            std::error_code error;
            udpSocket = udp::socket(io);
            udpSocket.open(udp::v4());
            udpSocket.bind(udp::endpoint(loopback, acceptor.local_endpoint().port()), error);
            if (!error) break;
        }
        port = acceptor.local_endpoint().port();
        // Both are queued before the thread starts, so they cannot run alongside its handlers.
        Accept();
        Receive();
        thread = std::thread([this] { io.run(); });
    }

    // The sockets are closed on the thread that uses them, and joining it before the members are
    // destroyed keeps handlers from touching freed state.
    ~Impl() {
        asio::post(io, [this] {
            std::error_code ignored;
            acceptor.close(ignored);
            udpSocket.close(ignored);
            io.stop();
        });
        thread.join();
    }

    void Accept() {
        acceptor.async_accept([this](const std::error_code& error, tcp::socket socket) {
            if (error) return;
            std::make_shared<EchoSession>(std::move(socket))->Read();
            Accept();
        });
    }

    void Receive() {
        udpSocket.async_receive_from(
            asio::buffer(datagram), peer, [this](const std::error_code& error, std::size_t n) {
                // Closing the socket ends the chain here; after other errors the server goes on
                // listening.
                if (error == asio::error::operation_aborted) return;
                if (!error) {
                    std::error_code ignored;
                    udpSocket.send_to(asio::buffer(datagram.data(), n), peer, 0, ignored);
                }
                Receive();
            });
    }

    // Declared first and so destroyed last, after the sockets and the guard that use it.
    asio::io_context io;
    tcp::acceptor acceptor;
    udp::socket udpSocket;
    udp::endpoint peer;
    std::array<std::uint8_t, 65536> datagram{};
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::uint16_t port = 0;
};

// The header declares impl_ before port_, so the port can be read from it here.
EchoServer::EchoServer() : impl_(std::make_unique<Impl>()), port_(impl_->port) {}

// Defined here because the unique pointer needs the complete Impl to delete it.
EchoServer::~EchoServer() = default;

}  // namespace runmat::bench
