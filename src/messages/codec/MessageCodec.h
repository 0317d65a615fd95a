// The element codec of one repeated or map-like field: encodes and decodes a single element
// without its tag. FieldCodec calls it once per element; the concrete codecs are in
// ElementCodecs.h and are constant objects shared by every message class.
#pragma once

#include <cstddef>

#include "messages/codec/Message.h"
#include "messages/codec/WireType.h"

namespace runmat {

template <class T>
class MessageCodec {
  public:
    using Element = T;

    constexpr explicit MessageCodec(WireType wireType) : wireType_(wireType) {}

    virtual T ReadValue(CodedInputStream& input) const = 0;
    // The encoded size of every element, or 0 when the size depends on the value.
    virtual std::size_t FixedSize() const = 0;
    virtual std::size_t MessageSize(const T& value) const = 0;
    virtual void WriteMessage(CodedOutputStream& output, const T& value) const = 0;

    constexpr WireType ElementWireType() const { return wireType_; }

  protected:
    // Codecs are constant objects, never deleted through this type; a trivial destructor keeps
    // them usable as constexpr.
    ~MessageCodec() = default;

  private:
    WireType wireType_;
};

}  // namespace runmat
