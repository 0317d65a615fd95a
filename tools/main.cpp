// runmat-tool: converts and inspects the configuration resource, save files and any
// registered message. One file per command group; add a group with one Add line below and,
// for new message classes, one RegisterAll line.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#include "ConfigCommand.h"
#include "MessageCommand.h"
#include "RaceSimCommand.h"
#include "RpcCommand.h"
#include "SaveCommand.h"
#include "ToolContext.h"
#include "messages/json/GameMessageTypes.h"
#include "net/messages/NetMessageTypes.h"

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

        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests exit 0; every usage error exits 1.
        return app.exit(e) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "runmat-tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
