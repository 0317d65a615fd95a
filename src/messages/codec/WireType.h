// The wire types of the binary encoding and the tag arithmetic shared by the codecs.
// A tag is the field number shifted left by three, OR-ed with the wire type; field number 0
// is legal, so its tag is the wire type alone.
#pragma once

#include <cstdint>

namespace runmat {

enum class WireType : std::uint32_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

constexpr std::uint32_t MakeTag(int fieldNumber, WireType wireType) {
    return (static_cast<std::uint32_t>(fieldNumber) << 3) | static_cast<std::uint32_t>(wireType);
}

constexpr int TagFieldNumber(std::uint32_t tag) {
    return static_cast<int>(tag >> 3);
}

constexpr WireType TagWireType(std::uint32_t tag) {
    return static_cast<WireType>(tag & 7);
}

}  // namespace runmat
