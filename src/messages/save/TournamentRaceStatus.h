// The state of one tournament race: waiting for its teams, ready, or won by A or B.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "messages/codec/EnumNames.h"

namespace runmat {

enum class TournamentRaceStatus : std::int32_t {
    WaitingToStart = 0,
    WaitingOnPrevious = 1,
    AWin = 2,
    BWin = 3,
};

template <>
struct EnumNames<TournamentRaceStatus> {
    static constexpr std::array<std::pair<std::string_view, TournamentRaceStatus>, 4> kValues{{
        {"WaitingToStart", TournamentRaceStatus::WaitingToStart},
        {"WaitingOnPrevious", TournamentRaceStatus::WaitingOnPrevious},
        {"AWin", TournamentRaceStatus::AWin},
        {"BWin", TournamentRaceStatus::BWin},
    }};
};

}  // namespace runmat
