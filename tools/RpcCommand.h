#pragma once
// `runmat-tool rpc --host H --port P [--tls] [--ca FILE] [--udp] [--service
// NAME] [--payload HEX] [--timeout-ms N]`: connects with the network client,
// prints "connected", sends one RpcRequest (through the gateway on TCP, bare
// on UDP), pumps until an answer or the time-out and prints one final line:
// "response: JSON", "connecting-failure: REASON", "receive-error: MESSAGE",
// "disconnected" or "timeout". Exits 0 on a response, 3 otherwise.

#include "ToolContext.h"

namespace CLI {
class App;
}

namespace runmat::tool {

class RpcCommand {
  public:
    static constexpr int kNoResponseExitCode = 3;

    static void Add(CLI::App& app, ToolContext& context);
};

}  // namespace runmat::tool
