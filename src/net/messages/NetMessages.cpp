// The codec of every gateway message class, instantiated here once; the headers declare the
// instantiations extern, so no other file compiles them again.

#include "messages/codec/MessageBaseImpl.h"
#include "net/messages/AuditChangeRequest.h"
#include "net/messages/GatewayRequestHeader.h"
#include "net/messages/GatewayResponseHeader.h"
#include "net/messages/ReqGatewayMessage.h"
#include "net/messages/RespGatewayMessage.h"
#include "net/messages/RpcError.h"
#include "net/messages/RpcRequest.h"
#include "net/messages/RpcResponse.h"
#include "net/messages/RpcResponseHeader.h"
#include "net/messages/VersionInfoTO.h"

namespace runmat {

template class MessageBase<GatewayResponseHeader>;
template class MessageBase<RpcRequest>;
template class MessageBase<ReqGatewayMessage>;
template class MessageBase<RespGatewayMessage>;
template class MessageBase<RpcResponseHeader>;
template class MessageBase<VersionInfoTO>;
template class MessageBase<RpcResponse>;
template class MessageBase<AuditChangeRequest>;
template class MessageBase<RpcError>;
template class MessageBase<GatewayRequestHeader>;

}  // namespace runmat
