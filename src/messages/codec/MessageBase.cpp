#include "messages/codec/MessageBase.h"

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
    return fmt::format("invalid wire type {}", static_cast<unsigned>(type));
}

}  // namespace runmat::detail
