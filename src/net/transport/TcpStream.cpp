#include "net/transport/TcpStream.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <iterator>

#include <asio/bind_executor.hpp>
#include <asio/connect.hpp>
#include <asio/dispatch.hpp>
#include <asio/ip/address.hpp>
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
                                if (!error && !self->closed_) self->ApplySocketOptions();
                                done(self->closed_ ? asio::error::operation_aborted : error);
                            }));
                }));
    });
}

void TcpStream::ApplySocketOptions() {
    std::lock_guard guard(socketLock_);
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(config_.tcpNoDelay), ignored);
    // A write sent at once must never block its caller: what the socket
    // does not take at once waits for it on the strand.
    socket_.non_blocking(true, ignored);
    connected_ = true;
}

void TcpStream::AsyncHandshake(const std::string& host, std::shared_ptr<asio::ssl::context> context,
                               std::int32_t timeoutSeconds, DoneHandler done) {
    asio::dispatch(strand_, [self = shared_from_this(), host, context = std::move(context),
                             timeoutSeconds, done = std::move(done)] {
        if (self->closed_) return done(asio::error::operation_aborted);
        self->tlsContext_ = context;
        {
            // From here on no write is sent off the strand.
            std::lock_guard guard(self->socketLock_);
            self->encrypted_ = true;
        }
        self->tls_.emplace(self->socket_, *context);
        SSL* ssl = self->tls_->native_handle();
        std::error_code notAnAddress;
        asio::ip::make_address(host, notAnAddress);
        // OpenSSL checks the name (or address) while it verifies the chain,
        // so a mismatch is reported as its own verify error. Server name
        // indication is only defined for names, not addresses.
        if (notAnAddress) {
            SSL_set_tlsext_host_name(ssl, host.c_str());
            SSL_set1_host(ssl, host.c_str());
        } else {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
        }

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
                if (error) self->DescribeHandshakeFailure(error);
                done(self->closed_ ? asio::error::operation_aborted : error);
            }));
    });
}

void TcpStream::DescribeHandshakeFailure(const std::error_code& error) {
    const long verify = tls_ ? SSL_get_verify_result(tls_->native_handle()) : X509_V_OK;
    handshakeFailure_ =
        verify != X509_V_OK ? X509_verify_cert_error_string(verify) : error.message();
}

void TcpStream::AsyncReadSome(std::uint8_t* data, std::size_t size, ReadHandler done) {
    asio::dispatch(
        strand_, [self = shared_from_this(), data, size, done = std::move(done)]() mutable {
            if (self->closed_) return done(asio::error::operation_aborted, 0);
            auto handler = asio::bind_executor(self->strand_, std::move(done));
            if (self->tls_) {
                self->tls_->async_read_some(asio::buffer(data, size), std::move(handler));
            } else {
                std::lock_guard guard(self->socketLock_);
                self->socket_.async_read_some(asio::buffer(data, size), std::move(handler));
            }
        });
}

void TcpStream::AsyncWrite(std::shared_ptr<const Payload> frame, DoneHandler done) {
    std::unique_lock guard(socketLock_);
    if (closed_) {
        guard.unlock();
        asio::dispatch(strand_, [done = std::move(done)] { done(asio::error::not_connected); });
        return;
    }
    writes_.push_back({std::move(frame), std::move(done)});
    // Behind a write in progress: its completion sends this one.
    if (writes_.size() > 1) return;
    if (!encrypted_ && connected_) {
        std::error_code error;
        const bool sent = SendNow(error);
        if (sent || error) {
            PendingWrite finished = std::move(writes_.front());
            writes_.pop_front();
            guard.unlock();
            if (sent) return finished.done(error);
            // Failures reach the caller on the strand, as they always have.
            asio::dispatch(strand_,
                           [finished = std::move(finished), error] { finished.done(error); });
            return;
        }
    }
    // A TLS stream, a stream not connected yet, or a socket buffer that is
    // full: the strand writes the rest.
    guard.unlock();
    asio::dispatch(strand_, [self = shared_from_this()] {
        std::lock_guard strandGuard(self->socketLock_);
        self->WriteNext();
    });
}

bool TcpStream::SendNow(std::error_code& error) {
    PendingWrite& next = writes_.front();
    while (next.sent < next.frame->size()) {
        next.sent += socket_.write_some(asio::buffer(*next.frame) + next.sent, error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            error.clear();
            return false;
        }
        if (error) return false;
    }
    return true;
}

void TcpStream::WriteNext() {
    if (writing_ || closed_ || writes_.empty()) return;
    writing_ = true;
    const PendingWrite& next = writes_.front();
    // Async sockets ignore SO_SNDTIMEO, so the send time-out is a timer that
    // cancels a write the peer has stopped draining.
    writeTimer_.expires_after(std::chrono::seconds(config_.tcpSendTimeoutSeconds));
    writeTimer_.async_wait(
        asio::bind_executor(strand_, [self = shared_from_this()](const std::error_code& error) {
            if (error) return;
            std::lock_guard guard(self->socketLock_);
            self->writeTimedOut_ = true;
            std::error_code ignored;
            self->socket_.cancel(ignored);
        }));
    auto handler = asio::bind_executor(
        strand_, [self = shared_from_this()](const std::error_code& error, std::size_t) {
            self->OnWritten(error);
        });
    const auto rest = asio::buffer(*next.frame) + next.sent;
    if (tls_) {
        asio::async_write(*tls_, rest, std::move(handler));
    } else {
        asio::async_write(socket_, rest, std::move(handler));
    }
}

void TcpStream::OnWritten(const std::error_code& error) {
    std::unique_lock guard(socketLock_);
    writeTimer_.cancel();
    writing_ = false;
    PendingWrite finished = std::move(writes_.front());
    writes_.pop_front();
    if (writeTimedOut_) {
        // The cancelled socket is of no further use; the caller closes it.
        guard.unlock();
        return finished.done(asio::error::timed_out);
    }
    WriteNext();
    guard.unlock();
    finished.done(error);
}

void TcpStream::Close() {
    connected_ = false;
    asio::dispatch(strand_, [self = shared_from_this()] { self->CloseOnStrand(); });
}

void TcpStream::CloseOnStrand() {
    std::deque<PendingWrite> dropped;
    {
        std::lock_guard guard(socketLock_);
        if (closed_) return;
        closed_ = true;
        connected_ = false;
        // The write in flight stays at the front until its handler runs; the
        // frames behind it are never sent. They are let go outside the lock,
        // since their handlers may hold the last reference to their owner.
        const auto kept = writes_.begin() + (writing_ ? 1 : 0);
        dropped.assign(std::make_move_iterator(kept), std::make_move_iterator(writes_.end()));
        writes_.erase(kept, writes_.end());
        std::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }
    resolver_.cancel();
    handshakeTimer_.cancel();
}

}  // namespace runmat
