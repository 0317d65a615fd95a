// `runmat-tool encode MESSAGE JSON` prints a message's encoding as hex bytes;
// `runmat-tool decode MESSAGE HEX-OR-FILE` prints the JSON of encoded bytes;
// `runmat-tool messages` lists the class names both accept.
#pragma once

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class MessageCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
