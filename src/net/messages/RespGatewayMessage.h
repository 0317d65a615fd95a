// A frame from the gateway to the client: the gateway header and, unless the
// status says otherwise, an encoded RpcResponse (gzip-compressed when header.compressed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/GatewayEnums.h"
#include "net/messages/GatewayResponseHeader.h"

namespace runmat {

struct RespGatewayMessage final : MessageBase<RespGatewayMessage> {
    static constexpr std::string_view kTypeName = "RespGatewayMessage";

    GatewayResponeType dataType = GatewayResponeType::Unknown;
    std::optional<GatewayResponseHeader> header;
    std::optional<Bytes> rpcPayload;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RespGatewayMessage::dataType>(1, "dataType"),
            Field<&RespGatewayMessage::header>(2, "header"),
            Field<&RespGatewayMessage::rpcPayload>(4, "rpcPayload"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<RespGatewayMessage>;

}  // namespace runmat
