// A frame from the client to the gateway: an encoded RpcRequest with the
// header that routes and authenticates it. Built by RpcService for every request on TCP.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/GatewayEnums.h"
#include "net/messages/GatewayRequestHeader.h"

namespace runmat {

struct ReqGatewayMessage final : MessageBase<ReqGatewayMessage> {
    static constexpr std::string_view kTypeName = "ReqGatewayMessage";

    GatewayRequestType dataType = GatewayRequestType::Unknown;
    std::optional<GatewayRequestHeader> header;
    std::optional<Bytes> rpcPayload;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&ReqGatewayMessage::dataType>(1, "dataType"),
            Field<&ReqGatewayMessage::header>(2, "header"),
            Field<&ReqGatewayMessage::rpcPayload>(4, "rpcPayload"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<ReqGatewayMessage>;

}  // namespace runmat
