#include "net/transport/TcpStream.h"

#include <chrono>

#include <asio/bind_executor.hpp>
#include <asio/connect.hpp>
#include <asio/dispatch.hpp>
#include <asio/ip/address.hpp>
#include <asio/ssl/host_name_verification.hpp>
#include <asio/write.hpp>

#include "net/transport/IoThreads.h"

namespace runmat {

TcpStream::TcpStream(const NetworkConfig& config)
    : config_(config),
      strand_(asio::make_strand(IoThreads::Context())),
      resolver_(strand_),
      socket_(strand_),
      handshakeTimer_(strand_),
      writeTimer_(strand_) {}

void TcpStream::AsyncConnect(const std::string& host, std::int32_t port, DoneHandler done) {
    asio::dispatch(strand_, [self = shared_from_this(), host, port, done = std::move(done)] {
        if (self->closed_) return done(asio::error::operation_aborted);
        self->resolver_.async_resolve(
            host, std::to_string(port),
            asio::bind_executor(
                self->strand_, [self, done](const std::error_code& resolveError,
                                            asio::ip::tcp::resolver::results_type results) {
                    if (resolveError) return done(resolveError);
                    if (self->closed_) return done(asio::error::operation_aborted);
                    asio::async_connect(
                        self->socket_, results,
                        asio::bind_executor(
                            self->strand_, [self, done](const std::error_code& error,
                                                        const asio::ip::tcp::endpoint&) {
                                if (!error && !self->closed_) {
                                    self->ApplySocketOptions();
                                    self->connected_ = true;
                                    std::lock_guard guard(self->directLock_);
                                    self->directWrites_ = true;
                                }
                                done(self->closed_ ? asio::error::operation_aborted : error);
                            }));
                }));
    });
}

void TcpStream::ApplySocketOptions() {
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(config_.tcpNoDelay), ignored);
    // Direct writes from callers' threads must never block them.
    socket_.non_blocking(true, ignored);
}

void TcpStream::AsyncHandshake(const std::string& host, std::shared_ptr<asio::ssl::context> context,
                               std::int32_t timeoutSeconds, DoneHandler done) {
    asio::dispatch(strand_, [self = shared_from_this(), host, context = std::move(context),
                             timeoutSeconds, done = std::move(done)] {
        if (self->closed_) return done(asio::error::operation_aborted);
        {
            // TLS records are written through the stream's engine only.
            std::lock_guard guard(self->directLock_);
            self->directWrites_ = false;
        }
        self->tlsContext_ = context;
        self->tls_.emplace(self->socket_, *context);
        std::error_code notAnAddress;
        asio::ip::make_address(host, notAnAddress);
        // Server name indication is only defined for names, not addresses.
        if (notAnAddress) SSL_set_tlsext_host_name(self->tls_->native_handle(), host.c_str());
        self->tls_->set_verify_callback(asio::ssl::host_name_verification(host));

        self->handshakeTimer_.expires_after(std::chrono::seconds(timeoutSeconds));
        self->handshakeTimer_.async_wait(
            asio::bind_executor(self->strand_, [self](const std::error_code& error) {
                if (error) return;  // cancelled: the handshake finished in time
                std::error_code ignored;
                self->socket_.cancel(ignored);
            }));
        self->tls_->async_handshake(
            asio::ssl::stream_base::client,
            asio::bind_executor(self->strand_, [self, done](const std::error_code& error) {
                self->handshakeTimer_.cancel();
                done(self->closed_ ? asio::error::operation_aborted : error);
            }));
    });
}

void TcpStream::AsyncReadSome(std::uint8_t* data, std::size_t size, ReadHandler done) {
    asio::dispatch(strand_, [self = shared_from_this(), data, size, done = std::move(done)] {
        if (self->closed_) return done(asio::error::operation_aborted, 0);
        auto handler = asio::bind_executor(self->strand_, done);
        if (self->tls_) {
            self->tls_->async_read_some(asio::buffer(data, size), handler);
        } else {
            self->socket_.async_read_some(asio::buffer(data, size), handler);
        }
    });
}

void TcpStream::AsyncWrite(std::shared_ptr<const Payload> frame, DoneHandler done) {
    std::size_t written = 0;
    {
        // With nothing queued ahead, the write starts here on the caller's
        // thread; only what the socket does not take at once goes through the
        // strand. This saves a thread hand-off per request.
        std::unique_lock guard(directLock_);
        if (directWrites_ && queuedWrites_ == 0) {
            std::error_code error;
            written = socket_.write_some(asio::buffer(*frame), error);
            if (error && error != asio::error::would_block && error != asio::error::try_again) {
                guard.unlock();
                return done(error);
            }
            if (written == frame->size()) {
                guard.unlock();
                return done(std::error_code());
            }
        }
        ++queuedWrites_;
    }
    asio::dispatch(strand_, [self = shared_from_this(), frame = std::move(frame), written,
                             done = std::move(done)] {
        if (self->closed_) {
            self->WriteFinished();
            return done(asio::error::not_connected);
        }
        self->writes_.push_back({frame, written, done});
        if (self->writes_.size() == 1) self->WriteNext();
    });
}

void TcpStream::WriteFinished() {
    std::lock_guard guard(directLock_);
    --queuedWrites_;
}

void TcpStream::WriteNext() {
    const PendingWrite& next = writes_.front();
    // Async sockets ignore SO_SNDTIMEO, so the send time-out is a timer that
    // cancels a write the peer has stopped draining.
    writeTimer_.expires_after(std::chrono::seconds(config_.tcpSendTimeoutSeconds));
    writeTimer_.async_wait(
        asio::bind_executor(strand_, [self = shared_from_this()](const std::error_code& error) {
            if (error) return;
            self->writeTimedOut_ = true;
            std::error_code ignored;
            self->socket_.cancel(ignored);
        }));
    auto handler = asio::bind_executor(
        strand_, [self = shared_from_this()](const std::error_code& error, std::size_t) {
            self->writeTimer_.cancel();
            PendingWrite finished = std::move(self->writes_.front());
            self->writes_.pop_front();
            self->WriteFinished();
            if (self->writeTimedOut_) {
                // The cancelled socket is of no further use; the caller closes it.
                return finished.done(asio::error::timed_out);
            }
            if (!self->writes_.empty() && !self->closed_) self->WriteNext();
            finished.done(error);
        });
    const auto rest = asio::buffer(*next.frame) + next.written;
    if (tls_) {
        asio::async_write(*tls_, rest, handler);
    } else {
        asio::async_write(socket_, rest, handler);
    }
}

void TcpStream::Close() {
    connected_ = false;
    asio::dispatch(strand_, [self = shared_from_this()] { self->CloseOnStrand(); });
}

void TcpStream::CloseOnStrand() {
    if (closed_) return;
    closed_ = true;
    connected_ = false;
    resolver_.cancel();
    handshakeTimer_.cancel();
    // The write in progress stays at the front until its handler runs; the
    // frames behind it are never sent.
    std::lock_guard guard(directLock_);
    if (writes_.size() > 1) {
        queuedWrites_ -= static_cast<int>(writes_.size() - 1);
        writes_.erase(writes_.begin() + 1, writes_.end());
    }
    directWrites_ = false;
    std::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace runmat
