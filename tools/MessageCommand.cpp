/*
 * Converts single messages between JSON and encoded bytes on the command line, and lists the class
 * names to choose from. Each conversion finds the registry entry for the named class first, so an
 * unknown name fails before the data is looked at. Encode then goes from JSON through a message to
 * hex, while Decode goes from hex or a file through a message to JSON.
 */
#include "MessageCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "MessageText.h"
#include "ToolFiles.h"
#include "messages/codec/MessageWriter.h"
#include "messages/json/HexText.h"

namespace runmat::tool {

namespace {

struct MessageArguments {
    std::string message;
    std::string data;
};

void Encode(const MessageArguments& args, ToolContext& context) {
    const auto& entry = MessageText::Find(context.registry, args.message);
    const auto msg = MessageText::FromJsonText(entry, args.data, "JSON");
    const std::string hex = HexText::Format(MessageWriter::ToBytes(*msg));
    // A message that encodes to zero bytes prints nothing at all, not even a blank line.
    if (!hex.empty()) context.out << hex << "\n";
}

// Hex text when the argument reads as hex, else the bytes of the file it names.
Bytes InputBytes(const std::string& argument) {
    // Hex is tested first, so a file whose name itself reads as hex is not opened.
    if (HexText::IsHex(argument)) return HexText::Parse(argument);
    // With an error code the file test returns false on a failed lookup instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(argument, ec)) return ToolFiles::ReadBytes(argument);
    // Parsed again only for the exception, whose text says why the argument is not hex; the throw
    // after the block covers a parse that succeeds after all.
    try {
        HexText::Parse(argument);
    } catch (const std::invalid_argument& e) {
        throw ToolError(fmt::format("\"{}\" is neither a file nor hex ({})", argument, e.what()));
    }
    throw ToolError(fmt::format("\"{}\" is neither a file nor hex", argument));
}

void Decode(const MessageArguments& args, ToolContext& context) {
    const auto& entry = MessageText::Find(context.registry, args.message);
    const auto msg = MessageText::FromBytes(entry, InputBytes(args.data), "input");
    context.out << MessageText::ToJsonText(entry, *msg);
}

}  // namespace

void MessageCommand::Add(CLI::App& app, ToolContext& context) {
    auto encode = std::make_shared<MessageArguments>();
    auto* encodeCommand =
        app.add_subcommand("encode", "Print the encoding of a message given as JSON");
    encodeCommand->add_option("message", encode->message, "Message class name, e.g. PlayerSave")
        ->required();
    encodeCommand->add_option("json", encode->data, "The message as JSON")->required();
    encodeCommand->callback([encode, &context] { Encode(*encode, context); });

    auto decode = std::make_shared<MessageArguments>();
    auto* decodeCommand =
        app.add_subcommand("decode", "Print encoded bytes (hex or a file) as JSON");
    decodeCommand->add_option("message", decode->message, "Message class name, e.g. PlayerSave")
        ->required();
    decodeCommand->add_option("input", decode->data, "Hex bytes (\"08 96 01\") or a file")
        ->required();
    decodeCommand->callback([decode, &context] { Decode(*decode, context); });

    auto* list = app.add_subcommand("messages", "List the message class names");
    list->callback([&context] {
        for (const auto name : context.registry.Names())
            context.out << name << "\n";
    });
}

}  // namespace runmat::tool
