// `runmat-tool assets bake -o FOLDER` draws the procedural images (track skins, UI sprites) into
// FOLDER/baked/, the files the game reads at start-up instead of drawing them; the build runs it
// into its asset folder.
#pragma once

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class AssetsCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
