#include "net/transport/NetworkDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <asio/error.hpp>
#include <asio/ssl/error.hpp>

#include "net/transport/NetworkUtils.h"

namespace runmat {

NetworkDecoder::NetworkDecoder(std::shared_ptr<TcpStream> stream,
                               std::weak_ptr<StreamReadListener> listener,
                               std::int32_t frameLengthSize, std::int32_t maxFrameLength)
    : stream_(std::move(stream)),
      listener_(std::move(listener)),
      headerSize_(static_cast<std::size_t>(std::max(frameLengthSize, 0))),
      maxFrameLength_(maxFrameLength) {}

void NetworkDecoder::Start() {
    if (headerSize_ < 1 || headerSize_ > 4) {
        return Fail(NetworkError("frame length size must be 1 to 4 bytes, not " +
                                 std::to_string(headerSize_)));
    }
    ReadMore(headerSize_);
}

void NetworkDecoder::ReadMore(std::size_t wanted) {
    if (stopped_) return;
    // Keep the undelivered bytes at the front and make room for the whole
    // frame being assembled, or for a chunk when its length is not known yet.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t needed = std::max(wanted, end_ + kReadChunk);
    if (buffer_.size() < needed) buffer_.resize(needed);
    stream_->AsyncReadSome(
        buffer_.data() + end_, buffer_.size() - end_,
        [self = shared_from_this()](const std::error_code& error, std::size_t count) {
            self->OnRead(error, count);
        });
}

void NetworkDecoder::OnRead(const std::error_code& error, std::size_t count) {
    if (stopped_) return;
    if (error == asio::error::eof || error == asio::ssl::error::stream_truncated) {
        return EndOfStream();
    }
    // Our own cancellation (a write that timed out) ends reading quietly; the
    // write reports the failure.
    if (error == asio::error::operation_aborted) {
        stopped_ = true;
        return;
    }
    if (error) return Fail(NetworkError(error));
    end_ += count;
    std::size_t wanted = headerSize_;
    if (DeliverFrames(wanted)) ReadMore(wanted);
}

bool NetworkDecoder::DeliverFrames(std::size_t& wanted) {
    for (;;) {
        const std::size_t available = end_ - begin_;
        if (available < headerSize_) {
            wanted = headerSize_;
            return true;
        }
        const std::int32_t length = NetworkUtils::byteArrayToInt(
            std::span<const std::uint8_t>(buffer_.data() + begin_, headerSize_));
        if (length < 0) {
            Fail(NetworkError("negative frame length " + std::to_string(length)));
            return false;
        }
        if (length > maxFrameLength_) {
            Fail(NetworkError("frame of " + std::to_string(length) +
                              " bytes exceeds the limit of " + std::to_string(maxFrameLength_) +
                              " bytes"));
            return false;
        }
        const std::size_t frameSize = headerSize_ + static_cast<std::size_t>(length);
        if (available < frameSize) {
            wanted = frameSize;
            return true;
        }
        const auto* body = buffer_.data() + begin_ + headerSize_;
        // One payload object for every frame: its storage is reused once it
        // has grown to the usual frame size.
        payload_.assign(body, body + length);
        begin_ += frameSize;
        if (begin_ == end_) begin_ = end_ = 0;
        auto listener = listener_.lock();
        if (!listener) {
            stopped_ = true;
            return false;
        }
        listener->OnPayLoadReceived(payload_);
        if (stopped_) return false;
    }
}

void NetworkDecoder::EndOfStream() {
    stopped_ = true;
    if (auto listener = listener_.lock()) listener->OnEndOfStream();
}

void NetworkDecoder::Fail(const NetworkError& error) {
    stopped_ = true;
    if (auto listener = listener_.lock()) listener->OnReceiveEndWithError(error);
}

}  // namespace runmat
