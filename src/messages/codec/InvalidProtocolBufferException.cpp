/*
 * Builds the error text from a reason, a byte offset and a field path that grows outwards as the
 * error unwinds. The constructor and AddContext both end in Rebuild, which keeps what() in step
 * with those parts.
 */
#include "messages/codec/InvalidProtocolBufferException.h"

#include <fmt/format.h>
#include <google/protobuf/io/coded_stream.h>

namespace runmat {

// Bases are initialised before members, so runtime_error copies the reason before it is moved
// from.
InvalidProtocolBufferException::InvalidProtocolBufferException(std::string reason, long offset)
    : std::runtime_error(reason), reason_(std::move(reason)), offset_(offset) {
    Rebuild();
}

void InvalidProtocolBufferException::Throw(const CodedInputStream& input, std::string reason) {
    throw InvalidProtocolBufferException(std::move(reason), input.CurrentPosition());
}

void InvalidProtocolBufferException::AddContext(std::string_view element) {
    if (element.empty()) return;
    if (path_.empty()) {
        path_ = std::string(element);
    } else if (path_.front() == '[') {
        // An index joins without a dot: "[3]" under "raceInfos" gives "raceInfos[3]".
        path_ = fmt::format("{}{}", element, path_);
    } else {
        path_ = fmt::format("{}.{}", element, path_);
    }
    Rebuild();
}

void InvalidProtocolBufferException::Rebuild() {
    // A negative offset means the error did not come from reading bytes (a map rebuilt
    // from its values).
    const std::string where = offset_ < 0 ? "" : fmt::format(" at byte {}", offset_);
    text_ = path_.empty() ? fmt::format("{}{}", reason_, where)
                          : fmt::format("{}: {}{}", path_, reason_, where);
}

}  // namespace runmat
