// Parses a message from bytes: the one entry point the game and the network layer use. The
// caller passes a freshly constructed message; on failure InvalidProtocolBufferException
// reaches the caller and the message is left partly filled.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string_view>

#include "messages/codec/Message.h"

namespace runmat {

class MessageReader {
  public:
    // Embedded messages may nest this deep; deeper input fails the parse.
    static constexpr int kRecursionLimit = 64;

    static Message& MergeFrom(Message& msg, std::span<const std::uint8_t> data);
    static Message& MergeFrom(Message& msg, std::string_view data);
    // Reads the stream to its end.
    static Message& MergeFrom(Message& msg, std::istream& data);

    template <class M>
    static M& MergeFrom(M& msg, std::span<const std::uint8_t> data) {
        MergeFrom(static_cast<Message&>(msg), data);
        return msg;
    }
    template <class M>
    static M& MergeFrom(M& msg, std::string_view data) {
        MergeFrom(static_cast<Message&>(msg), data);
        return msg;
    }
    template <class M>
    static M& MergeFrom(M& msg, std::istream& data) {
        MergeFrom(static_cast<Message&>(msg), data);
        return msg;
    }
};

}  // namespace runmat
