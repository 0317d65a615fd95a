/*
 * Registers the `assets bake` command, whose callback draws the images into the given folder and
 * turns a failed write into a ToolError carrying the writer's own message.
 */
#include "AssetsCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "content/BakedImages.h"

namespace runmat::tool {

void AssetsCommand::Add(CLI::App& app, ToolContext& context) {
    auto* assets = app.add_subcommand("assets", "Make the generated assets");
    assets->require_subcommand(1);

    // Shared because the callback runs during parsing, after Add has returned; its copy keeps the
    // bound string alive.
    auto folder = std::make_shared<std::string>();
    auto* bake = assets->add_subcommand(
        "bake", "Draw the track skins and UI sprites into FOLDER/baked/ for a quick start-up");
    bake->add_option("-o,--output", *folder, "The asset folder to write into")->required();
    bake->callback([folder, &context] {
        std::string error;
        if (!content::BakedImages::WriteAll(*folder, &error)) throw ToolError(error);
        context.out << "baked the images into " << *folder << "/baked\n";
    });
}

}  // namespace runmat::tool
