// Standard base64 (RFC 4648, with padding) for `bytes` fields in the JSON form of messages.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "messages/codec/Message.h"

namespace runmat {

class Base64 {
  public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Nothing when `text` is not padded base64 of the standard alphabet.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace runmat
