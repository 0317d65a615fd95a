// Serialises a message to bytes: used to write the save and by the network layer. The
// result is exactly CalculateSize() bytes; an empty message gives no bytes.
#pragma once

#include "messages/codec/Message.h"

namespace runmat {

class MessageWriter {
  public:
    static Bytes ToBytes(const Message& msg);
};

}  // namespace runmat
