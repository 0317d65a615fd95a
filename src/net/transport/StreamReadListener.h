#pragma once
// Where a NetworkDecoder delivers the frames it has read: one call per whole
// payload, then one call when the peer ends the stream or the stream fails.
// Called on an I/O thread.

#include "net/transport/NetworkError.h"
#include "net/transport/Payload.h"

namespace runmat {

class StreamReadListener {
  public:
    virtual ~StreamReadListener() = default;

    virtual void OnPayLoadReceived(const Payload& payload) = 0;
    virtual void OnReceiveEndWithError(const NetworkError& e) = 0;
    // The peer closed the stream; nothing more will be read.
    virtual void OnEndOfStream() = 0;
};

}  // namespace runmat
