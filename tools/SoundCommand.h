// `runmat-tool sound list` prints every synthesised clip with its length, peak
// and RMS level (dBFS); `runmat-tool sound export NAME FILE` writes one as a
// 16-bit WAV file, to listen to or analyse.
#pragma once

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class SoundCommand {
  public:
    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
