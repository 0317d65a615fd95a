/*
 * Turns tuning JSON into encoded GameConfig bytes and back. Add binds the command-line options to
 * shared storage, and the callbacks hand it to Build or Dump once parsing has filled it. Both look
 * up the GameConfig entry in the context's registry and leave the conversion to MessageText, so
 * bad input surfaces as a ToolError prefixed with the file's name.
 */
#include "ConfigCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "MessageText.h"
#include "ToolFiles.h"
#include "messages/codec/MessageWriter.h"
#include "messages/config/GameConfig.h"
#include "messages/config/GameConfigValidator.h"

namespace runmat::tool {

namespace {

struct BuildOptions {
    std::string input;
    std::string output;
};

void Build(const BuildOptions& options, ToolContext& context) {
    const auto& entry = MessageText::Find(context.registry, GameConfig::kTypeName);
    const auto msg =
        MessageText::FromJsonText(entry, ToolFiles::ReadText(options.input), options.input);
    // The cast holds because the entry was looked up under GameConfig's own type name.
    const auto& config = static_cast<const GameConfig&>(*msg);
    const auto problems = GameConfigValidator::Problems(config);
    if (!problems.empty()) {
        throw ToolError(
            fmt::format("{}: {}", options.input, GameConfigValidator::Describe(problems)));
    }
    // Writing comes last: a parse error or a failed check throws before the output path is
    // touched.
    ToolFiles::WriteAtomically(options.output, MessageWriter::ToBytes(config));
}

// Runs no validator, so a resource that Build would refuse can still be printed and inspected.
void Dump(const std::string& file, ToolContext& context) {
    const auto& entry = MessageText::Find(context.registry, GameConfig::kTypeName);
    const auto msg = MessageText::FromBytes(entry, ToolFiles::ReadBytes(file), file);
    context.out << MessageText::ToJsonText(entry, *msg);
}

}  // namespace

void ConfigCommand::Add(CLI::App& app, ToolContext& context) {
    auto* config = app.add_subcommand("config", "Build or inspect the \"config\" resource");
    config->require_subcommand(1);

    auto build = std::make_shared<BuildOptions>();
    auto* buildCommand =
        config->add_subcommand("build", "Check a tuning JSON file and write the resource bytes");
    buildCommand->add_option("json", build->input, "The tuning source, e.g. assets/config.json")
        ->required();
    buildCommand->add_option("-o,--output", build->output, "The resource file to write")
        ->required();
    // Captures the shared options by value to keep them alive, but the context by reference, so it
    // must outlive parsing.
    buildCommand->callback([build, &context] { Build(*build, context); });

    auto dumpFile = std::make_shared<std::string>();
    auto* dumpCommand = config->add_subcommand("dump", "Print a resource file as JSON");
    dumpCommand->add_option("file", *dumpFile, "The resource file")->required();
    dumpCommand->callback([dumpFile, &context] { Dump(*dumpFile, context); });
}

}  // namespace runmat::tool
