// The enumerations of the game configuration: car rarity, the team layouts of a team race
// and the (unused) car groups. Encoded as int32 varints; names are the value names used by
// the configuration's rarity lists and by the JSON form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "messages/codec/EnumNames.h"

namespace runmat {

enum class Rarity : std::int32_t { Common = 0, Uncommon = 1, Rare = 2 };

enum class CarLayout : std::int32_t { HalfAndHalf = 0, Alternating = 1, Random = 2 };

enum class CarGroup : std::int32_t {
    White = 0,
    Black = 1,
    Blue = 2,
    Yellow = 3,
    RaceCars = 4,
    City = 5,
    Rural = 6,
};

template <>
struct EnumNames<Rarity> {
    static constexpr std::array<std::pair<std::string_view, Rarity>, 3> kValues{{
        {"Common", Rarity::Common},
        {"Uncommon", Rarity::Uncommon},
        {"Rare", Rarity::Rare},
    }};
};

template <>
struct EnumNames<CarLayout> {
    static constexpr std::array<std::pair<std::string_view, CarLayout>, 3> kValues{{
        {"HalfAndHalf", CarLayout::HalfAndHalf},
        {"Alternating", CarLayout::Alternating},
        {"Random", CarLayout::Random},
    }};
};

template <>
struct EnumNames<CarGroup> {
    static constexpr std::array<std::pair<std::string_view, CarGroup>, 7> kValues{{
        {"White", CarGroup::White},
        {"Black", CarGroup::Black},
        {"Blue", CarGroup::Blue},
        {"Yellow", CarGroup::Yellow},
        {"RaceCars", CarGroup::RaceCars},
        {"City", CarGroup::City},
        {"Rural", CarGroup::Rural},
    }};
};

}  // namespace runmat
