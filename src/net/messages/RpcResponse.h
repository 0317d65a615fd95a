// The answer to an RpcRequest (matched by id and requestType) or, with
// serverPush, a message the server sends on its own. A present error marks a failed call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/RpcError.h"

namespace runmat {

struct RpcResponse final : MessageBase<RpcResponse> {
    static constexpr std::string_view kTypeName = "RpcResponse";

    std::int32_t id = 0;
    bool serverPush = false;
    std::int64_t serverTime = 0;
    std::optional<RpcError> error;
    std::optional<Bytes> rpcHeader;
    std::int32_t requestType = 0;
    std::optional<Bytes> responseBody;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RpcResponse::id>(1, "id"),
            Field<&RpcResponse::serverPush>(2, "serverPush"),
            Field<&RpcResponse::serverTime>(3, "serverTime"),
            Field<&RpcResponse::error>(4, "error"),
            Field<&RpcResponse::rpcHeader>(5, "rpcHeader"),
            Field<&RpcResponse::requestType>(8, "requestType"),
            Field<&RpcResponse::responseBody>(9, "responseBody"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<RpcResponse>;

}  // namespace runmat
