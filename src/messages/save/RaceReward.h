// The coins credited for one won tournament race, keyed by the race's id.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct RaceReward final : MessageBase<RaceReward> {
    static constexpr std::string_view kTypeName = "RaceReward";

    std::int32_t id = 0;
    std::int32_t reward = 0;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&RaceReward::id>(1, "id"),
            Field<&RaceReward::reward>(2, "reward"),
        };
    }
};

// Instantiated once, in SaveMessages.cpp.
extern template class MessageBase<RaceReward>;

}  // namespace runmat
