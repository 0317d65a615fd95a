#include "messages/codec/MessageWriter.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace runmat {

Bytes MessageWriter::ToBytes(const Message& msg) {
    // Sizing first lets the bytes go straight into a buffer of the final size.
    const std::size_t size = msg.CalculateSize();
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error(
            fmt::format("{} would encode to {} bytes, over the 2 GiB limit", msg.TypeName(), size));
    }
    Bytes bytes(size);
    const std::uint8_t* end = msg.WriteWithCachedSizesToArray(bytes.data());
    if (static_cast<std::size_t>(end - bytes.data()) != size) {
        throw std::logic_error(
            fmt::format("{} wrote a different size than it calculated", msg.TypeName()));
    }
    return bytes;
}

}  // namespace runmat
