/*
 * Registers `save dump`, which decodes a file's bytes as a PlayerSave and prints them as JSON,
 * using the same MessageText steps as the other commands.
 */
#include "SaveCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "MessageText.h"
#include "ToolFiles.h"
#include "messages/save/PlayerSave.h"

namespace runmat::tool {

void SaveCommand::Add(CLI::App& app, ToolContext& context) {
    auto* save = app.add_subcommand("save", "Inspect a player save file");
    save->require_subcommand(1);

    auto file = std::make_shared<std::string>();
    auto* dump = save->add_subcommand("dump", "Print a save file as JSON");
    dump->add_option("file", *file, "The save file")->required();
    // The path is read only when this runs, after parsing has filled the shared string that the
    // lambda keeps alive.
    dump->callback([file, &context] {
        const auto& entry = MessageText::Find(context.registry, PlayerSave::kTypeName);
        const auto msg = MessageText::FromBytes(entry, ToolFiles::ReadBytes(*file), *file);
        context.out << MessageText::ToJsonText(entry, *msg);
    });
}

}  // namespace runmat::tool
