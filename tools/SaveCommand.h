// `runmat-tool save dump FILE` prints a save file ("store") as JSON.
#pragma once

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class SaveCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
