// The enumerations of the gateway frames: what a frame carries, the gateway's
// verdict on a request and the client platform. Encoded as int32 varints; the
// names are the value names of the JSON form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "messages/codec/EnumNames.h"

namespace runmat {

// The numbers are what goes over the wire, so an existing one must keep its meaning; 1 and 5 to 9
// have no name here. Unknown is what ReqGatewayMessage.dataType holds until the sender sets it.
enum class GatewayRequestType : std::int32_t {
    Unknown = 0,
    Ping = 2,
    Pong = 3,
    Echo = 4,
    SendData = 10,
};

// Apart from the shared Unknown, these numbers do not overlap with GatewayRequestType, whose
// highest is 10.
enum class GatewayResponeType : std::int32_t {
    Unknown = 0,
    ReceiveConfirm = 11,
    ServerDataPush = 12,
};

// GW_OK is 0 and also the initial value of GatewayResponseHeader.status, so a header whose status
// was never set reads as success.
enum class GatewayStatus : std::int32_t {
    GW_OK = 0,
    GW_ERROR = 2,
    GW_WAIT_AND_RETRY = 3,
    GW_UNDER_MAINTENANCE = 4,
    GW_FORCED_UPGRADE_REQUIRED = 5,
    GW_ACCESS_DENIED = 6,
    GW_NO_HTTP_RESPONSE = 10,
    GW_REDIRECT = 11,
    // Named like any other value and listed in kValues below, so 12 and 13 have a text form too.
    UNUSED12 = 12,
    UNUSED13 = 13,
};

// NA is the initial value in GatewayRequestHeader, so a sender that names its platform has to set
// it.
enum class Platform : std::int32_t {
    NA = 0,
    IOS = 1,
    ANDROID = 2,
    WEB = 3,
    WINDOWS_PHONE = 4,
    UNUSED5 = 5,
    UNUSED6 = 6,
};

template <>
struct EnumNames<GatewayRequestType> {
    // The size is written by hand and must match the rows. One row too many does not compile,
    // while one too few leaves a last pair with an empty name and the value 0, which is Unknown.
    static constexpr std::array<std::pair<std::string_view, GatewayRequestType>, 5> kValues{{
        {"Unknown", GatewayRequestType::Unknown},
        {"Ping", GatewayRequestType::Ping},
        {"Pong", GatewayRequestType::Pong},
        {"Echo", GatewayRequestType::Echo},
        {"SendData", GatewayRequestType::SendData},
    }};
};

template <>
struct EnumNames<GatewayResponeType> {
    static constexpr std::array<std::pair<std::string_view, GatewayResponeType>, 3> kValues{{
        {"Unknown", GatewayResponeType::Unknown},
        {"ReceiveConfirm", GatewayResponeType::ReceiveConfirm},
        {"ServerDataPush", GatewayResponeType::ServerDataPush},
    }};
};

template <>
struct EnumNames<GatewayStatus> {
    // A row's position is not its value: GW_REDIRECT stands at index 7 but has the number 11, so
    // look rows up by their contents.
    static constexpr std::array<std::pair<std::string_view, GatewayStatus>, 10> kValues{{
        {"GW_OK", GatewayStatus::GW_OK},
        {"GW_ERROR", GatewayStatus::GW_ERROR},
        {"GW_WAIT_AND_RETRY", GatewayStatus::GW_WAIT_AND_RETRY},
        {"GW_UNDER_MAINTENANCE", GatewayStatus::GW_UNDER_MAINTENANCE},
        {"GW_FORCED_UPGRADE_REQUIRED", GatewayStatus::GW_FORCED_UPGRADE_REQUIRED},
        {"GW_ACCESS_DENIED", GatewayStatus::GW_ACCESS_DENIED},
        {"GW_NO_HTTP_RESPONSE", GatewayStatus::GW_NO_HTTP_RESPONSE},
        {"GW_REDIRECT", GatewayStatus::GW_REDIRECT},
        {"UNUSED12", GatewayStatus::UNUSED12},
        {"UNUSED13", GatewayStatus::UNUSED13},
    }};
};

template <>
struct EnumNames<Platform> {
    // Position and value happen to agree here, 0 to 6; the other tables show that this cannot be
    // relied on.
    static constexpr std::array<std::pair<std::string_view, Platform>, 7> kValues{{
        {"NA", Platform::NA},
        {"IOS", Platform::IOS},
        {"ANDROID", Platform::ANDROID},
        {"WEB", Platform::WEB},
        {"WINDOWS_PHONE", Platform::WINDOWS_PHONE},
        {"UNUSED5", Platform::UNUSED5},
        {"UNUSED6", Platform::UNUSED6},
    }};
};

}  // namespace runmat
