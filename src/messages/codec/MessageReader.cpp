/*
 * Wraps a span, string view or stream in a CodedInputStream and runs the message's own ReadFrom
 * under one nesting limit, adding the type name to parse errors.
 */
#include "messages/codec/MessageReader.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <limits>

#include "messages/codec/InvalidProtocolBufferException.h"

namespace runmat {

namespace {

void ReadTopLevel(Message& msg, CodedInputStream& input) {
    input.SetRecursionLimit(MessageReader::kRecursionLimit);
    try {
        msg.ReadFrom(input);
    } catch (InvalidProtocolBufferException& e) {
        e.AddContext(msg.TypeName());
        // A bare rethrow keeps the derived type, so a MessageKeyException still arrives as one.
        throw;
    }
}

}  // namespace

Message& MessageReader::MergeFrom(Message& msg, std::span<const std::uint8_t> data) {
    // Checked before the cast to int below, where 2147483648 bytes would become a negative length.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw InvalidProtocolBufferException("input larger than 2 GiB", 0);
    }
    CodedInputStream input(data.data(), static_cast<int>(data.size()));
    ReadTopLevel(msg, input);
    return msg;
}

Message& MessageReader::MergeFrom(Message& msg, std::string_view data) {
    return MergeFrom(msg,
                     std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Message& MessageReader::MergeFrom(Message& msg, std::istream& data) {
    google::protobuf::io::IstreamInputStream stream(&data);
    // Declared after `stream`, so it is destroyed while the adaptor it points to still exists.
    CodedInputStream input(&stream);
    ReadTopLevel(msg, input);
    return msg;
}

}  // namespace runmat
