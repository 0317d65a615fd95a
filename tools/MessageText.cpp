/*
 * Converts between registry messages, JSON text and encoded bytes for the commands. Callers get an
 * entry from Find, then pass it to the other methods, which use its create, fromJson and toJson
 * functions and so need no knowledge of the concrete class. Failures in the input are rethrown as
 * ToolError with the caller's source name in front.
 */
#include "MessageText.h"

#include <fmt/format.h>

#include "messages/codec/InvalidProtocolBufferException.h"
#include "messages/codec/MessageReader.h"
#include "messages/json/MessageJson.h"

namespace runmat::tool {

const MessageRegistry::Entry& MessageText::Find(const MessageRegistry& registry,
                                                std::string_view name) {
    if (const auto* entry = registry.Find(name)) return *entry;
    throw ToolError(fmt::format("unknown message class \"{}\"; known: {}", name,
                                fmt::join(registry.Names(), ", ")));
}

std::unique_ptr<Message> MessageText::FromJsonText(const MessageRegistry::Entry& entry,
                                                   std::string_view text, std::string_view source) {
    MessageJson::Json json;
    try {
        json = MessageJson::Parse(text);
    } catch (const MessageJson::Json::parse_error& e) {
        throw ToolError(fmt::format("{}: not valid JSON: {}", source, e.what()));
    } catch (const MessageJsonError& e) {
        throw ToolError(fmt::format("{}: {}", source, e.what()));
    }
    // Syntax is settled before a message is created; from here on, errors concern fields and
    // values. A throw frees the half-filled message through its unique_ptr.
    auto msg = entry.create();
    try {
        entry.fromJson(*msg, json);
    } catch (const std::exception& e) {
        throw ToolError(fmt::format("{}: {}", source, e.what()));
    }
    return msg;
}

std::unique_ptr<Message> MessageText::FromBytes(const MessageRegistry::Entry& entry,
                                                const Bytes& bytes, std::string_view source) {
    auto msg = entry.create();
    try {
        MessageReader::MergeFrom(*msg, std::span<const std::uint8_t>(bytes));
    } catch (const InvalidProtocolBufferException& e) {
        // Only malformed encodings are reworded here; other exceptions pass through unchanged.
        throw ToolError(fmt::format("{}: not a valid {}: {}", source, entry.name, e.what()));
    }
    return msg;
}

// The replace handler matters because dump throws on invalid UTF-8 by default. Passing false for
// ASCII-only output leaves valid non-ASCII characters unescaped.
std::string MessageText::ToJsonText(const MessageRegistry::Entry& entry, const Message& msg) {
    // Strings hold whatever bytes the input had; invalid UTF-8 prints as U+FFFD.
    return entry.toJson(msg).dump(2, ' ', false, MessageJson::Json::error_handler_t::replace) +
           "\n";
}

}  // namespace runmat::tool
