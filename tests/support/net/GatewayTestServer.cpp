/*
 * Runs a small loopback server that accepts framed TCP connections, optionally over TLS, and
 * datagrams on the same port number. One background thread runs the io_context and does the socket
 * work; the public methods either post to that thread or read shared records under a mutex.
 * Incoming data is recorded first and then given to a handler, whose replies go back to the
 * sender. Tests set handlers, act on the client and then use the wait methods to learn when the
 * server has seen enough.
 */
#include "support/net/GatewayTestServer.h"

#include <deque>
#include <future>
#include <optional>
#include <random>
#include <set>

#include <asio/bind_executor.hpp>
#include <asio/buffer.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "net/transport/NetworkEncoder.h"
#include "net/transport/NetworkUtils.h"

namespace runmat::test {

namespace {

using asio::ip::tcp;
using asio::ip::udp;

// The bytes go out exactly as stored, so any length prefix must already be in them. The delay
// starts when the entry reaches the front of its queue, not when it is handed to Send.
struct Outgoing {
    Payload bytes;
    std::chrono::milliseconds delayBefore{0};
};

}  // namespace

class GatewayTestServer::Impl {
  public:
    class Session;

    // The sockets are bound before the thread starts, so the port is known when the constructor
    // returns. Null certificates leave tls empty, which makes every session plain TCP. The first
    // accept and receive are posted so that they begin on the server thread.
    explicit Impl(const TestCertificates* certificates)
        : acceptor(io), udpSocket(io), work(io.get_executor()) {
        if (certificates != nullptr) {
            tls.emplace(asio::ssl::context::tls_server);
            tls->use_certificate_chain(asio::buffer(certificates->ServerCertificatePem()));
            tls->use_private_key(asio::buffer(certificates->ServerKeyPem()),
                                 asio::ssl::context::pem);
        }
        OpenSockets();
        thread = std::thread([this] { io.run(); });
        asio::post(io, [this] {
            Accept();
            ReceiveDatagram();
        });
    }

    // The sockets are closed on the server thread, where their handlers run, so nothing else is
    // using them at that moment. Releasing the work guard lets run() return once the cancelled
    // operations have finished, and only then can the join complete and the members be destroyed.
    ~Impl() {
        asio::post(io, [this] {
            std::error_code ignored;
            acceptor.close(ignored);
            udpSocket.close(ignored);
            CloseAll();
            work.reset();
        });
        thread.join();
    }

    // Port 0 lets the system choose a free TCP port, and UDP then tries the same number. If TCP
    // gets 40001 and UDP 40001 is taken, both sockets are closed and a new pair is tried, up to 50
    // times.
    void OpenSockets() {
        const auto loopback = asio::ip::make_address("127.0.0.1");
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::error_code error;
            if (acceptor.is_open()) acceptor.close(error);
            acceptor.open(tcp::v4());
            acceptor.set_option(tcp::acceptor::reuse_address(true));
            acceptor.bind(tcp::endpoint(loopback, 0));
            acceptor.listen();
            const auto chosen = acceptor.local_endpoint().port();
            if (udpSocket.is_open()) udpSocket.close(error);
            udpSocket.open(udp::v4());
            // Only this bind reports through an error code, because a taken UDP port is the one
            // failure that leads to a retry. The other socket calls throw.
            udpSocket.bind(udp::endpoint(loopback, chosen), error);
            if (!error) {
                port = chosen;
                return;
            }
        }
        throw std::runtime_error("no free port for both TCP and UDP");
    }

    // Runs `work` on the server thread and returns once it has run, so that
    // what the test asked for holds when the call returns.
    void RunOnServer(const std::function<void()>& work) {
        // On the server thread the work runs at once. Posting it and waiting there would block the
        // very thread that has to run it.
        if (std::this_thread::get_id() == thread.get_id()) return work();
        std::promise<void> done;
        // Capturing locals by reference works because the function does not return before the
        // posted work has run.
        asio::post(io, [&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    void Accept();
    void ReceiveDatagram();
    void CloseAll();
    void Notify() { changed.notify_all(); }

    // Declared first, so it is destroyed last, after the sockets, timers and sessions that use it.
    asio::io_context io;
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor;
    udp::socket udpSocket;
    // Holds the sender of the latest datagram, even one that was then dropped. SendDatagram has no
    // other address to send to.
    udp::endpoint udpPeer;
    std::vector<std::uint8_t> udpBuffer = std::vector<std::uint8_t>(65536);
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    asio::ip::port_type port = 0;

    // Server thread only.
    std::set<std::shared_ptr<Session>> sessions;
    bool refuse = false;
    bool readPaused = false;

    mutable std::mutex lock;  // guards everything below
    std::condition_variable changed;
    Handler frameHandler;
    Handler datagramHandler;
    double dropShare = 0.0;
    // The fixed default seed gives the same sequence of drops on each run.
    std::mt19937 dropRandom{1};
    std::vector<Payload> frames;
    std::vector<Payload> datagrams;
    std::size_t dropped = 0;
    std::size_t accepted = 0;
    std::size_t open = 0;
};

// One accepted connection, used only on the server thread. Pending reads, writes and timers each
// hold a shared pointer, so the session outlives its removal from the set until they finish.
// closed_ never goes back to false.
class GatewayTestServer::Impl::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(Impl& server, tcp::socket socket) : server_(server), socket_(std::move(socket)) {
        std::error_code ignored;
        // Without this, small pieces sent shortly after each other could be merged, which would
        // spoil tests of split frames.
        socket_.set_option(tcp::no_delay(true), ignored);
    }

    // While reading is paused the session does nothing at all, not even the TLS handshake. The
    // flag is looked at only here, so a session that is already reading is not held up by a later
    // pause.
    void Start() {
        unread_ = server_.readPaused;
        if (unread_) return;
        if (!server_.tls) return Read();
        tls_.emplace(socket_, *server_.tls);
        tls_->async_handshake(asio::ssl::stream_base::server,
                              [self = shared_from_this()](const std::error_code& error) {
                                  if (error) return self->Close();
                                  self->Read();
                              });
    }

    // Starts a session that was left unread.
    void Resume() {
        // Start looks at readPaused again, so the flag must be cleared before this is called.
        // Sessions that were never held back are left alone.
        if (unread_ && !closed_) Start();
    }

    void Send(Outgoing outgoing) {
        if (closed_) return;
        queue_.push_back(std::move(outgoing));
        // A size of one means that no write or delay was in progress. The front entry stays queued
        // until its write completes, so at most one write runs at a time and the order is kept.
        if (queue_.size() == 1) WriteNext();
    }

    void Close() {
        // Several pending handlers can fail and end up here. Only the first gets through, so the
        // open count falls once per connection.
        if (closed_) return;
        closed_ = true;
        auto self = shared_from_this();  // erasing below may drop the last owner
        std::error_code ignored;
        timer_.cancel();
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        server_.sessions.erase(self);
        std::lock_guard guard(server_.lock);
        --server_.open;
        server_.Notify();
    }

  private:
    // TCP keeps no message boundaries, so each chunk is appended to received_ and whole frames are
    // cut from there. The next read starts only after the current one is handled, because both use
    // chunk_.
    void Read() {
        auto handler = [self = shared_from_this()](const std::error_code& error, std::size_t n) {
            if (error) return self->Close();
            self->received_.insert(self->received_.end(), self->chunk_.begin(),
                                   self->chunk_.begin() + static_cast<std::ptrdiff_t>(n));
            self->DeliverFrames();
            if (!self->closed_) self->Read();
        };
        if (tls_) {
            tls_->async_read_some(asio::buffer(chunk_), handler);
        } else {
            socket_.async_read_some(asio::buffer(chunk_), handler);
        }
    }

    // A frame is a four-byte length followed by that many bytes. With 17 bytes waiting and a
    // length of 10, the first 14 are consumed and 3 stay for the next read. One chunk may hold
    // several frames, hence the loop.
    void DeliverFrames() {
        while (received_.size() >= 4) {
            const auto length =
                NetworkUtils::byteArrayToInt(std::span<const std::uint8_t>(received_.data(), 4));
            // A negative length cannot be followed by a valid frame, so the connection is dropped.
            if (length < 0) return Close();
            if (received_.size() < 4 + static_cast<std::size_t>(length)) return;
            Payload payload(received_.begin() + 4, received_.begin() + 4 + length);
            received_.erase(received_.begin(), received_.begin() + 4 + length);
            Handler handler;
            {
                std::lock_guard guard(server_.lock);
                server_.frames.push_back(payload);
                // The handler is copied under the lock but called outside it, so it may itself use
                // server methods that take the same mutex. Frames are recorded even when no
                // handler is set.
                handler = server_.frameHandler;
                server_.Notify();
            }
            if (!handler) continue;
            for (Payload& reply : handler(payload)) {
                Send({NetworkEncoder().Encode(reply), std::chrono::milliseconds(0)});
            }
        }
    }

    void WriteNext() {
        if (queue_.front().delayBefore.count() > 0) {
            timer_.expires_after(queue_.front().delayBefore);
            // Clearing the delay makes the call from the timer go on to the write instead of
            // waiting again.
            queue_.front().delayBefore = std::chrono::milliseconds(0);
            timer_.async_wait([self = shared_from_this()](const std::error_code& error) {
                // Close cancels the timer, and a wait that had already expired is caught by the
                // closed_ check.
                if (error || self->closed_) return;
                self->WriteNext();
            });
            return;
        }
        auto handler = [self = shared_from_this()](const std::error_code& error, std::size_t) {
            if (error) return self->Close();
            // The entry is removed only now because asio reads from its bytes until the write
            // completes. Adding to the back of a deque does not move the front element.
            self->queue_.pop_front();
            if (!self->queue_.empty()) self->WriteNext();
        };
        if (tls_) {
            asio::async_write(*tls_, asio::buffer(queue_.front().bytes), handler);
        } else {
            asio::async_write(socket_, asio::buffer(queue_.front().bytes), handler);
        }
    }

    Impl& server_;
    tcp::socket socket_;
    // The stream refers to socket_, so it is declared after it and destroyed before it.
    std::optional<asio::ssl::stream<tcp::socket&>> tls_;
    asio::steady_timer timer_{server_.io};
    std::array<std::uint8_t, 16384> chunk_{};
    Payload received_;
    std::deque<Outgoing> queue_;
    bool closed_ = false;
    bool unread_ = false;
};

void GatewayTestServer::Impl::Accept() {
    acceptor.async_accept([this](const std::error_code& error, tcp::socket socket) {
        // Closing the acceptor ends up here, and so the chain of accepts stops.
        if (error) return;
        {
            std::lock_guard guard(lock);
            ++accepted;
            ++open;
            Notify();
        }
        auto session = std::make_shared<Session>(*this, std::move(socket));
        sessions.insert(session);
        // A refused connection still counts as accepted, while its open count goes up and straight
        // back down. It is inserted first so that Close has an entry to erase.
        if (refuse) {
            session->Close();
        } else {
            session->Start();
        }
        Accept();
    });
}

void GatewayTestServer::Impl::ReceiveDatagram() {
    udpSocket.async_receive_from(
        asio::buffer(udpBuffer), udpPeer, [this](const std::error_code& error, std::size_t n) {
            // Only a closed or cancelled socket ends the loop. After other errors the server goes
            // on receiving.
            if (error == asio::error::operation_aborted || !udpSocket.is_open()) return;
            if (!error) {
                Payload datagram(udpBuffer.begin(),
                                 udpBuffer.begin() + static_cast<std::ptrdiff_t>(n));
                Handler handler;
                bool drop = false;
                {
                    std::lock_guard guard(lock);
                    // The draw lies in [0, 1), so a share of 0 drops nothing and a share of 1
                    // drops everything. A number is drawn for each datagram, so a given seed fixes
                    // which ones are lost.
                    drop = std::uniform_real_distribution<double>(0.0, 1.0)(dropRandom) < dropShare;
                    if (drop) {
                        ++dropped;
                    } else {
                        datagrams.push_back(datagram);
                        handler = datagramHandler;
                    }
                    Notify();
                }
                if (handler) {
                    // Replies are sent before the next receive is started, so udpPeer still names
                    // the sender of this datagram.
                    for (const Payload& reply : handler(datagram)) {
                        std::error_code ignored;
                        udpSocket.send_to(asio::buffer(reply), udpPeer, 0, ignored);
                    }
                }
            }
            ReceiveDatagram();
        });
}

void GatewayTestServer::Impl::CloseAll() {
    // Close erases from sessions, so the loop has to run over a copy.
    auto all = sessions;
    for (const auto& session : all)
        session->Close();
}

GatewayTestServer::GatewayTestServer(const TestCertificates* certificates)
    : impl_(std::make_unique<Impl>(certificates)), port_(impl_->port) {}

GatewayTestServer::~GatewayTestServer() = default;

void GatewayTestServer::SetFrameHandler(Handler handler) {
    std::lock_guard guard(impl_->lock);
    impl_->frameHandler = std::move(handler);
}

void GatewayTestServer::SetDatagramHandler(Handler handler) {
    std::lock_guard guard(impl_->lock);
    impl_->datagramHandler = std::move(handler);
}

void GatewayTestServer::SetUdpDropShare(double share, std::uint32_t seed) {
    std::lock_guard guard(impl_->lock);
    impl_->dropShare = share;
    // Seeding again restarts the sequence, so the same share and seed repeat the same pattern of
    // drops.
    impl_->dropRandom.seed(seed);
}

// Adds the length prefix and sends to every current session. The call returns before anything is
// written.
void GatewayTestServer::SendFrame(const Payload& payload) {
    SendBytes(NetworkEncoder().Encode(payload), {}, std::chrono::milliseconds(0));
}

// Ten bytes with pieces {3, 4} go out as 3, 4 and the remaining 3, with the gap before the second
// and third. A piece larger than what is left is cut to fit, and with no pieces everything goes
// out in one write. Tests can use this to split a frame anywhere, even inside its length.
void GatewayTestServer::SendBytes(const Payload& bytes, std::vector<std::size_t> pieces,
                                  std::chrono::milliseconds gap) {
    asio::post(impl_->io, [impl = impl_.get(), bytes, pieces = std::move(pieces), gap] {
        for (const auto& session : impl->sessions) {
            std::size_t offset = 0;
            for (std::size_t piece : pieces) {
                piece = std::min(piece, bytes.size() - offset);
                session->Send({Payload(bytes.begin() + offset, bytes.begin() + offset + piece),
                               offset == 0 ? std::chrono::milliseconds(0) : gap});
                offset += piece;
            }
            if (offset < bytes.size() || bytes.empty()) {
                session->Send({Payload(bytes.begin() + offset, bytes.end()),
                               offset == 0 ? std::chrono::milliseconds(0) : gap});
            }
        }
    });
}

void GatewayTestServer::SendDatagram(const Payload& payload) {
    // The raw pointer stays valid because Impl joins the thread before it is destroyed. A datagram
    // must have arrived first, since that is what sets the destination.
    asio::post(impl_->io, [impl = impl_.get(), payload] {
        std::error_code ignored;
        impl->udpSocket.send_to(asio::buffer(payload), impl->udpPeer, 0, ignored);
    });
}

void GatewayTestServer::CloseConnections() {
    impl_->RunOnServer([impl = impl_.get()] { impl->CloseAll(); });
}

// Existing connections and the UDP socket stay open; only new TCP connections are affected.
void GatewayTestServer::StopListening() {
    impl_->RunOnServer([impl = impl_.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
    });
}

void GatewayTestServer::SetReadPaused(bool paused) {
    impl_->RunOnServer([impl = impl_.get(), paused] {
        // The flag is stored before the sessions are resumed because their Start reads it again.
        impl->readPaused = paused;
        if (paused) return;
        const auto sessions = impl->sessions;  // a session may close and leave the set
        for (const auto& session : sessions)
            session->Resume();
    });
}

void GatewayTestServer::SetRefuseConnections(bool refuse) {
    impl_->RunOnServer([impl = impl_.get(), refuse] { impl->refuse = refuse; });
}

std::size_t GatewayTestServer::AcceptedCount() const {
    std::lock_guard guard(impl_->lock);
    return impl_->accepted;
}

std::size_t GatewayTestServer::OpenConnectionCount() const {
    std::lock_guard guard(impl_->lock);
    return impl_->open;
}

// Returns a copy taken under the lock, so the caller can go through it while the server keeps
// recording.
std::vector<Payload> GatewayTestServer::Frames() const {
    std::lock_guard guard(impl_->lock);
    return impl_->frames;
}

std::vector<Payload> GatewayTestServer::Datagrams() const {
    std::lock_guard guard(impl_->lock);
    return impl_->datagrams;
}

std::size_t GatewayTestServer::DroppedDatagramCount() const {
    std::lock_guard guard(impl_->lock);
    return impl_->dropped;
}

// The condition is tested before the deadline, so one that already holds succeeds even with a zero
// timeout. It runs without the lock because it usually calls getters that take it. A notification
// can slip in between the test and the wait, so each wait is limited to 2 ms and the condition is
// then tested again.
bool GatewayTestServer::WaitFor(const std::function<bool()>& condition,
                                std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::unique_lock guard(impl_->lock);
        impl_->changed.wait_for(guard, std::chrono::milliseconds(2));
    }
}

// The count covers all frames since the server was created, not since this call.
bool GatewayTestServer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return Frames().size() >= count; }, timeout);
}

bool GatewayTestServer::WaitForDatagrams(std::size_t count, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return Datagrams().size() >= count; }, timeout);
}

bool GatewayTestServer::WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout) {
    return WaitFor([&] { return AcceptedCount() >= count; }, timeout);
}

}  // namespace runmat::test
