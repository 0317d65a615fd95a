// A newer client version announced by the gateway: the version, where to get it
// and whether the upgrade is mandatory. Carried in GatewayResponseHeader.newversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct VersionInfoTO final : MessageBase<VersionInfoTO> {
    static constexpr std::string_view kTypeName = "VersionInfoTO";

    std::optional<std::string> latestVersion;
    std::optional<std::string> appleUpgradeUrl;
    std::optional<std::string> androidUpgradeUrl;
    bool forcedUpgrade = false;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&VersionInfoTO::latestVersion>(1, "latestVersion"),
            Field<&VersionInfoTO::appleUpgradeUrl>(2, "appleUpgradeUrl"),
            Field<&VersionInfoTO::androidUpgradeUrl>(3, "androidUpgradeUrl"),
            Field<&VersionInfoTO::forcedUpgrade>(4, "forcedUpgrade"),
        };
    }
};

// Instantiated once, in NetMessages.cpp.
extern template class MessageBase<VersionInfoTO>;

}  // namespace runmat
