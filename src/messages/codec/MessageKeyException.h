// Raised when a map-like field meets a value whose key is absent or already taken, while
// parsing or while rebuilding a map from its values. A parse error like any other, so callers
// that catch InvalidProtocolBufferException see it too.
#pragma once

#include "messages/codec/InvalidProtocolBufferException.h"

namespace runmat {

class MessageKeyException : public InvalidProtocolBufferException {
  public:
    using InvalidProtocolBufferException::InvalidProtocolBufferException;
};

}  // namespace runmat
