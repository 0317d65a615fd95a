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
    DeliverFrames();
}

NetworkDecoder::Next NetworkDecoder::Peek(std::size_t& size, std::int32_t& length) const {
    const std::size_t available = end_ - begin_;
    if (available < headerSize_) {
        size = headerSize_;
        return Next::More;
    }
    length = NetworkUtils::byteArrayToInt(
        std::span<const std::uint8_t>(buffer_.data() + begin_, headerSize_));
    if (length < 0 || length > maxFrameLength_) return Next::Refused;
    size = headerSize_ + static_cast<std::size_t>(length);
    return available < size ? Next::More : Next::Frame;
}

void NetworkDecoder::Refuse(std::int32_t length) {
    if (length < 0) return Fail(NetworkError("negative frame length " + std::to_string(length)));
    Fail(NetworkError("frame of " + std::to_string(length) + " bytes exceeds the limit of " +
                      std::to_string(maxFrameLength_) + " bytes"));
}

void NetworkDecoder::DeliverFrames() {
    std::size_t size = 0;
    std::int32_t length = 0;
    Next next = Peek(size, length);
    for (;;) {
        if (next == Next::Refused) return Refuse(length);
        if (next == Next::More) return ReadMore(size);
        const auto* body = buffer_.data() + begin_ + headerSize_;
        // One payload object for every frame: its storage is reused once it
        // has grown to the usual frame size.
        payload_.assign(body, body + (size - headerSize_));
        begin_ += size;
        if (begin_ == end_) begin_ = end_ = 0;
        next = Peek(size, length);
        // The last whole frame in the buffer: the next read starts before the
        // listener sees it, while no answer to it can be on its way out yet,
        // so starting the read never waits for the socket lock of a write.
        // The buffer is not touched again until that read completes.
        if (next == Next::More) ReadMore(size);
        auto listener = listener_.lock();
        if (!listener) {
            stopped_ = true;
            return;
        }
        listener->OnPayLoadReceived(payload_);
        if (stopped_ || next == Next::More) return;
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
