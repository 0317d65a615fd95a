// Routing and authentication of one client frame to the gateway: protocol
// version, target service, token id (the request id in decimal), ticket, platform and user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/GatewayEnums.h"

namespace runmat {

// Travels as the header of ReqGatewayMessage, beside the encoded RpcRequest and not inside it.
struct GatewayRequestHeader final : MessageBase<GatewayRequestHeader> {
    static constexpr std::string_view kTypeName = "GatewayRequestHeader";

    // The optional strings tell a missing value from an empty one; the plain members below always
    // hold something, starting at false, NA or 0.
    std::optional<std::string> version;
    std::optional<std::string> service;
    std::optional<std::string> tokenid;
    // Stays without a value while AuthTicketService has no ticket.
    std::optional<std::string> authentication;
    bool ignoreMaintenance = false;
    bool supportsCompression = false;
    Platform platform = Platform::NA;
    std::int32_t shard = 0;
    // Like the ticket, has no value until the application has set a user id.
    std::optional<std::string> userId;

    // Ties each member to its field number and name. The number identifies the field in the
    // encoded form, so a new member needs an unused one.
    static constexpr auto Fields() {
        return std::tuple{
            Field<&GatewayRequestHeader::version>(1, "version"),
            Field<&GatewayRequestHeader::service>(2, "service"),
            Field<&GatewayRequestHeader::tokenid>(3, "tokenid"),
            Field<&GatewayRequestHeader::authentication>(4, "authentication"),
            Field<&GatewayRequestHeader::ignoreMaintenance>(5, "ignoreMaintenance"),
            Field<&GatewayRequestHeader::supportsCompression>(6, "supportsCompression"),
            Field<&GatewayRequestHeader::platform>(7, "platform"),
            Field<&GatewayRequestHeader::shard>(8, "shard"),
            Field<&GatewayRequestHeader::userId>(9, "userId"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<GatewayRequestHeader>;

}  // namespace runmat
