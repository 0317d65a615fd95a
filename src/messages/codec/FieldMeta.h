// The descriptor of one repeated or map-like field: packing, field number, element wire type
// and element codec. Each message class holds one per such field in its static field table;
// FieldCodec reads and writes the field through it.
#pragma once

#include <cstdint>

#include "messages/codec/MessageCodec.h"
#include "messages/codec/WireType.h"

namespace runmat {

template <class T>
class FieldMeta {
  public:
    constexpr FieldMeta(bool isPacked, int fieldNumber, WireType wireType,
                        const MessageCodec<T>& codec)
        : isPacked(isPacked), fieldNumber(fieldNumber), wireType(wireType), codec(codec) {}

    constexpr std::uint32_t MakeTag() const { return runmat::MakeTag(fieldNumber, wireType); }

    bool isPacked;
    int fieldNumber;
    WireType wireType;
    const MessageCodec<T>& codec;
};

}  // namespace runmat
