/*
 * Fills a registry with the frame and RPC message classes, including the ones nested in others, so
 * that a header or an error can also be looked up by itself.
 */
#include "net/messages/NetMessageTypes.h"

#include "net/messages/ReqGatewayMessage.h"
#include "net/messages/RespGatewayMessage.h"
#include "net/messages/RpcRequest.h"
#include "net/messages/RpcResponse.h"
#include "net/messages/RpcResponseHeader.h"

namespace runmat {

// A new message class needs its own line here; registering the message that contains it is not
// relied on.
void NetMessageTypes::RegisterAll(MessageRegistry& registry) {
    registry.Register<ReqGatewayMessage>();
    registry.Register<GatewayRequestHeader>();
    registry.Register<RespGatewayMessage>();
    registry.Register<GatewayResponseHeader>();
    registry.Register<VersionInfoTO>();
    registry.Register<RpcRequest>();
    registry.Register<AuditChangeRequest>();
    registry.Register<RpcResponse>();
    registry.Register<RpcError>();
    registry.Register<RpcResponseHeader>();
}

}  // namespace runmat
