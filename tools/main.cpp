// runmat-tool: converts and inspects the configuration resource, save files and any
// registered message. One file per command group; add a group with one Add line below and,
// for new message classes, one RegisterAll line.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "AssetsCommand.h"
#include "ConfigCommand.h"
#include "MessageCommand.h"
#include "RaceSimCommand.h"
#include "RpcCommand.h"
#include "SaveCommand.h"
#include "SoundCommand.h"
#include "ToolContext.h"
#include "messages/json/GameMessageTypes.h"
#include "net/messages/NetMessageTypes.h"

namespace {

// CLI11 says only that a subcommand is required; a user who mistyped one also needs to see the
// ones that exist. Every usage error exits 1; help and version requests exit 0.
int ExitForUsage(CLI::App& app, const CLI::ParseError& error) {
    CLI::App* at = &app;
    while (!at->get_subcommands().empty())
        at = at->get_subcommands().front();
    std::vector<std::string> commands;
    for (const CLI::App* command : at->get_subcommands([](CLI::App*) { return true; }))
        commands.push_back(command->get_name());
    const bool wantsCommand = dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
                              !commands.empty() && at->get_require_subcommand_min() > 0;
    if (!wantsCommand) return app.exit(error) == 0 ? 0 : 1;

    std::string where = "runmat-tool";
    std::vector<std::string> chain;
    for (const CLI::App* command = at; command != &app; command = command->get_parent())
        chain.insert(chain.begin(), command->get_name());
    for (const std::string& name : chain)
        where += " " + name;
    const std::vector<std::string> extras = at->remaining();
    if (extras.empty()) {
        std::cerr << error.what() << "\n";
    } else {
        std::cerr << fmt::format("{}: unknown command \"{}\"\n", where, extras.front());
    }
    std::cerr << fmt::format("Commands: {}\nRun with --help for more information.\n",
                             fmt::join(commands, ", "));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace runmat;
    using namespace runmat::tool;

    CLI::App app{"Runmat data tool: configuration, saves and messages"};
    app.require_subcommand(1);
    try {
        MessageRegistry registry;
        GameMessageTypes::RegisterAll(registry);
        NetMessageTypes::RegisterAll(registry);

        ToolContext context{registry, std::cout};
        ConfigCommand::Add(app, context);
        SaveCommand::Add(app, context);
        MessageCommand::Add(app, context);
        RaceSimCommand::Add(app, context);
        RpcCommand::Add(app, context);
        SoundCommand::Add(app, context);
        AssetsCommand::Add(app, context);

        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ExitForUsage(app, e);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "runmat-tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
