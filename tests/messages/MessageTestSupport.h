// Helpers for message tests: encode to and parse from the hex text the tests state
// encodings in.
#pragma once

#include <string>
#include <string_view>

#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "messages/json/HexText.h"

namespace runmat::test {

inline std::string EncodeHex(const Message& msg) {
    return HexText::Format(MessageWriter::ToBytes(msg));
}

template <class M>
M ParseHex(std::string_view hex) {
    M msg;
    const Bytes bytes = HexText::Parse(hex);
    MessageReader::MergeFrom(msg, std::span<const std::uint8_t>(bytes));
    return msg;
}

// Serialises and parses back.
template <class M>
M RoundTrip(const M& msg) {
    M copy;
    const Bytes bytes = MessageWriter::ToBytes(msg);
    MessageReader::MergeFrom(copy, std::span<const std::uint8_t>(bytes));
    return copy;
}

}  // namespace runmat::test
