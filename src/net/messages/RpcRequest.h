// One RPC call: the id the service numbers it with, the command's type, header
// and body, batched audit changes and the ticket. Sent in a gateway frame on TCP, bare on UDP.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/AuditChangeRequest.h"

namespace runmat {

struct RpcRequest final : MessageBase<RpcRequest> {
    static constexpr std::string_view kTypeName = "RpcRequest";

    std::int32_t id = 0;
    std::optional<std::string> clientVersion;
    std::int64_t timestamp = 0;
    std::optional<Bytes> rpcHeader;
    std::vector<AuditChangeRequest> auditChanges;
    std::optional<std::string> authenticationTicket;
    std::int32_t requestType = 0;
    std::optional<Bytes> requestBody;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RpcRequest::id>(1, "id"),
            Field<&RpcRequest::clientVersion>(2, "clientVersion"),
            Field<&RpcRequest::timestamp>(3, "timestamp"),
            Field<&RpcRequest::rpcHeader>(4, "rpcHeader"),
            Field<&RpcRequest::auditChanges>(6, "auditChanges"),
            Field<&RpcRequest::authenticationTicket>(7, "authenticationTicket"),
            Field<&RpcRequest::requestType>(8, "requestType"),
            Field<&RpcRequest::requestBody>(9, "requestBody"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<RpcRequest>;

}  // namespace runmat
