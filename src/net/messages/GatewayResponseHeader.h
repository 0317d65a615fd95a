// The gateway's part of a frame to the client: its status for the request,
// server time, version notices and, with GW_REDIRECT, where to connect instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "net/messages/GatewayEnums.h"
#include "net/messages/VersionInfoTO.h"

namespace runmat {

struct GatewayResponseHeader final : MessageBase<GatewayResponseHeader> {
    static constexpr std::string_view kTypeName = "GatewayResponseHeader";

    // Without a value when absent, which differs from an empty string.
    std::optional<std::string> version;
    std::int64_t timestamp = 0;
    std::optional<std::string> tokenid;
    // A nested message, present only when there is a version to announce, so test it before
    // reading.
    std::optional<VersionInfoTO> newversion;
    GatewayStatus status = GatewayStatus::GW_OK;
    // Describes rpcPayload of the enclosing RespGatewayMessage: when true, the payload has to be
    // unzipped before it is decoded as an RpcResponse.
    bool compressed = false;
    // The host and port belong together and matter with GW_REDIRECT; a port of 0 is just the
    // initial value.
    std::optional<std::string> redirectHost;
    std::int32_t redirectPort = 0;
    std::optional<std::string> gameName;

    // Number 6 is skipped, so compressed is 7 although it is the sixth row; do not renumber the
    // rows to close the gap.
    static constexpr auto Fields() {
        return std::tuple{
            Field<&GatewayResponseHeader::version>(1, "version"),
            Field<&GatewayResponseHeader::timestamp>(2, "timestamp"),
            Field<&GatewayResponseHeader::tokenid>(3, "tokenid"),
            Field<&GatewayResponseHeader::newversion>(4, "newversion"),
            Field<&GatewayResponseHeader::status>(5, "status"),
            Field<&GatewayResponseHeader::compressed>(7, "compressed"),
            Field<&GatewayResponseHeader::redirectHost>(8, "redirectHost"),
            Field<&GatewayResponseHeader::redirectPort>(9, "redirectPort"),
            Field<&GatewayResponseHeader::gameName>(10, "gameName"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<GatewayResponseHeader>;

}  // namespace runmat
