#pragma once
// Builds and reads the gateway frames the test server exchanges with the RPC
// services: answers that echo a request's body, pushes and status notices.

#include <cstdint>
#include <optional>
#include <string>

#include "net/messages/ReqGatewayMessage.h"
#include "net/messages/RespGatewayMessage.h"
#include "net/messages/RpcRequest.h"
#include "net/messages/RpcResponse.h"
#include "net/transport/Payload.h"

namespace runmat::test {

class GatewayFrames {
  public:
    static ReqGatewayMessage DecodeGatewayRequest(const Payload& frame);
    // The RpcRequest inside a gateway frame.
    static RpcRequest DecodeRequest(const Payload& frame);
    static RpcRequest DecodeBareRequest(const Payload& datagram);

    // The answer to `request`: same id and type, its body echoed back.
    static RpcResponse AnswerTo(const RpcRequest& request);
    static Payload Gateway(const RpcResponse& response, bool compressed = false,
                           GatewayStatus status = GatewayStatus::GW_OK);
    static Payload Status(GatewayStatus status, std::optional<RpcResponse> payload = std::nullopt);
    static Payload Bare(const RpcResponse& response);
    // Answers a gateway frame holding a request by echoing its body.
    static Payload EchoGateway(const Payload& frame);
};

}  // namespace runmat::test
