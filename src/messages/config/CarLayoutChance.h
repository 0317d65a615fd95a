// The weight of one team layout in the draw of a team race's arrangement.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"
#include "messages/config/ConfigEnums.h"

namespace runmat {

struct CarLayoutChance final : MessageBase<CarLayoutChance> {
    static constexpr std::string_view kTypeName = "CarLayoutChance";

    CarLayout carLayout = CarLayout::HalfAndHalf;
    std::int32_t chance = 0;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&CarLayoutChance::carLayout>(1, "carLayout"),
            Field<&CarLayoutChance::chance>(2, "chance"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<CarLayoutChance>;

}  // namespace runmat
