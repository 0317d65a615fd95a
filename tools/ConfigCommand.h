// `runmat-tool config build JSON -o FILE` turns the tuning source into the "config"
// resource bytes after checking it; `runmat-tool config dump FILE` prints a resource as JSON.
#pragma once

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class ConfigCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
