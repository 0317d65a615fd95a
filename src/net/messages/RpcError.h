// Why an RPC call failed: the server's code and text and whether the client may
// retry or should reload. Present in RpcResponse.error only for failed calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct RpcError final : MessageBase<RpcError> {
    static constexpr std::string_view kTypeName = "RpcError";

    std::int32_t code = 0;
    std::optional<std::string> message;
    bool retry = false;
    bool reload = false;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RpcError::code>(1, "code"),
            Field<&RpcError::message>(2, "message"),
            Field<&RpcError::retry>(3, "retry"),
            Field<&RpcError::reload>(4, "reload"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<RpcError>;

}  // namespace runmat
