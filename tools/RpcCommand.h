#pragma once
// `runmat-tool rpc --host H --port P [--tls] [--ca FILE] [--udp] [--service
// NAME] [--payload HEX] [--timeout-ms N]`: sends one RpcRequest (through the
// gateway on TCP, bare on UDP), pumps until an outcome or the time-out and
// prints one final line: "response: JSON", "connecting-failure: FAILURE
// (WHY)", "receive-error: MESSAGE", "maintenance", "redirect: HOST:PORT",
// "forced-upgrade: VERSION", "disconnected" or "timeout". On TCP a
// "connected" line comes first once the gateway has taken the connection;
// UDP has no such moment. Exits 0 on a response, 3 otherwise; a request too
// large for a UDP datagram is a usage error.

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
