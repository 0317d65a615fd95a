#pragma once
// Reads length-prefixed frames off a TcpStream one after another and hands
// each whole payload to its StreamReadListener. Headers and bodies may arrive
// in any number of pieces; at most one read is outstanding. Reads chain on the
// stream's strand; Stop may be called from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <system_error>
#include <vector>

#include "net/transport/Payload.h"
#include "net/transport/StreamReadListener.h"
#include "net/transport/TcpStream.h"

namespace runmat {

class NetworkDecoder : public std::enable_shared_from_this<NetworkDecoder> {
  public:
    NetworkDecoder(std::shared_ptr<TcpStream> stream, std::weak_ptr<StreamReadListener> listener,
                   std::int32_t frameLengthSize, std::int32_t maxFrameLength);

    void Start();
    // No payload or error is delivered after Stop.
    void Stop() { stopped_ = true; }

  private:
    static constexpr std::size_t kReadChunk = 16 * 1024;

    enum class Next { Frame, More, Refused };

    void ReadMore(std::size_t wanted);
    void OnRead(const std::error_code& error, std::size_t count);
    // What the buffer holds next: a whole frame of `size` bytes with its
    // header, too few bytes (`size` is how many are wanted), or a length
    // that is refused.
    Next Peek(std::size_t& size, std::int32_t& length) const;
    void Refuse(std::int32_t length);
    // Delivers every whole frame in the buffer, in order, and reads on
    // unless reading must end.
    void DeliverFrames();
    void EndOfStream();
    void Fail(const NetworkError& error);

    std::shared_ptr<TcpStream> stream_;
    std::weak_ptr<StreamReadListener> listener_;
    std::size_t headerSize_;
    std::int32_t maxFrameLength_;
    std::atomic<bool> stopped_{false};
    // Received bytes not yet delivered live in buffer_[begin_, end_).
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    Payload payload_;
};

}  // namespace runmat
