// Bytes as text: upper-case hex pairs separated by single spaces ("08 96 01"), and back.
// Used by runmat-tool's encode/decode and by tests that state encodings.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "messages/codec/Message.h"

namespace runmat {

class HexText {
  public:
    // "08 96 01"; empty for no bytes.
    static std::string Format(std::span<const std::uint8_t> bytes);
    // Accepts hex digits in either case, with any whitespace between byte pairs (or none).
    // Throws std::invalid_argument naming the first bad character or an odd digit count.
    static Bytes Parse(std::string_view text);
    // Whether Parse would accept `text`.
    static bool IsHex(std::string_view text);
};

}  // namespace runmat
