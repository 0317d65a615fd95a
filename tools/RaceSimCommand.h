// runmat-tool race-sim: runs seeded headless races of the real race scene and cars and prints
// one line per race and a JSON summary (see RaceSimCommand.cpp).
#pragma once

namespace CLI {
class App;
}

namespace runmat::tool {

struct ToolContext;

class RaceSimCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
