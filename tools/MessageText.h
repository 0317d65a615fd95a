// The conversions the commands share: a named message class from the registry, JSON text to
// a message and a message to printed JSON, with errors that say what was wrong.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ToolContext.h"
#include "messages/codec/Message.h"

namespace runmat::tool {

class MessageText {
  public:
    // The registry entry for `name`; the error lists the known names.
    static const MessageRegistry::Entry& Find(const MessageRegistry& registry,
                                              std::string_view name);
    // Parses JSON text (`source` names it in errors) into a new message of the entry's class.
    static std::unique_ptr<Message> FromJsonText(const MessageRegistry::Entry& entry,
                                                 std::string_view text, std::string_view source);
    // Parses bytes (`source` names them in errors) into a new message of the entry's class.
    static std::unique_ptr<Message> FromBytes(const MessageRegistry::Entry& entry,
                                              const Bytes& bytes, std::string_view source);
    // Indented JSON and a newline.
    static std::string ToJsonText(const MessageRegistry::Entry& entry, const Message& msg);
};

}  // namespace runmat::tool
