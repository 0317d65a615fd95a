// One belt skin: its key `name`, texture path under "Tracks/", price and unlock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct ConfigTrack final : MessageBase<ConfigTrack> {
    static constexpr std::string_view kTypeName = "ConfigTrack";

    std::optional<std::string> name;
    std::optional<std::string> path;
    std::int32_t cost = 0;
    bool buyWithVideoAd = false;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&ConfigTrack::name>(0, "name"),
            Field<&ConfigTrack::path>(1, "path"),
            Field<&ConfigTrack::cost>(2, "cost"),
            Field<&ConfigTrack::buyWithVideoAd>(3, "buyWithVideoAd"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<ConfigTrack>;

}  // namespace runmat
