/*
 * Formats the codec's error messages. Two functions throw standard exceptions themselves, while
 * the two returning strings leave the throw to MessageBase, which holds the input and so can
 * attach the byte offset.
 */
#include "messages/codec/MessageBase.h"

#include <fmt/format.h>

#include <stdexcept>

namespace runmat::detail {

std::string WireTypeName(WireType type) {
    switch (type) {
        case WireType::Varint:
            return "varint";
        case WireType::Fixed64:
            return "fixed64";
        case WireType::LengthDelimited:
            return "length-delimited";
        case WireType::StartGroup:
            return "start-group";
        case WireType::EndGroup:
            return "end-group";
        case WireType::Fixed32:
            return "fixed32";
    }
    // A tag's wire type has three bits, so 6 and 7 can arrive from input without matching an
    // enumerator.
    return fmt::format("invalid wire type {}", static_cast<unsigned>(type));
}

void ThrowCannotMerge(std::string_view from, std::string_view into) {
    throw std::invalid_argument(fmt::format("cannot merge a {} into a {}", from, into));
}

// Reached when the size exceeds the largest int, since the stream calls take int lengths.
void ThrowTooLarge(std::string_view typeName, std::size_t size) {
    throw std::length_error(
        fmt::format("{} would encode to {} bytes, over the 2 GiB limit", typeName, size));
}

std::string WireTypeMismatch(WireType got, WireType expected) {
    return fmt::format("wire type {} where {} was expected", WireTypeName(got),
                       WireTypeName(expected));
}

std::string CannotSkip(std::uint32_t tag) {
    // Tag 12 is field 1 with wire type 4, so it reports an end-group tag without a group.
    return fmt::format("cannot skip unknown field {} ({}): {}", TagFieldNumber(tag),
                       WireTypeName(TagWireType(tag)),
                       TagWireType(tag) == WireType::EndGroup
                           ? "end-group tag without a group"
                           : "malformed, truncated or nested too deeply");
}

}  // namespace runmat::detail
