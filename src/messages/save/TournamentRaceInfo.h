// One race of a tournament bracket: its id and level, where its teams come from and go to,
// the two teams and its status. The final has id 0, level 0 and nextRaceId -1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "messages/save/TournamentRaceStatus.h"

namespace runmat {

struct TournamentRaceInfo final : MessageBase<TournamentRaceInfo> {
    static constexpr std::string_view kTypeName = "TournamentRaceInfo";

    std::int32_t id = 0;
    std::int32_t level = 0;
    std::vector<std::int32_t> previousRaces;
    std::int32_t nextRaceId = 0;
    std::optional<std::string> TeamA;
    bool TeamAIsPlayer = false;
    std::optional<std::string> TeamB;
    bool TeamBIsPlayer = false;
    TournamentRaceStatus Status = TournamentRaceStatus::WaitingToStart;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&TournamentRaceInfo::id>(1, "id"),
            Field<&TournamentRaceInfo::level>(2, "level"),
            Field<&TournamentRaceInfo::previousRaces>(3, "previousRaces"),
            Field<&TournamentRaceInfo::nextRaceId>(4, "nextRaceId"),
            Field<&TournamentRaceInfo::TeamA>(5, "TeamA"),
            Field<&TournamentRaceInfo::TeamAIsPlayer>(6, "TeamAIsPlayer"),
            Field<&TournamentRaceInfo::TeamB>(7, "TeamB"),
            Field<&TournamentRaceInfo::TeamBIsPlayer>(8, "TeamBIsPlayer"),
            Field<&TournamentRaceInfo::Status>(9, "Status"),
        };
    }
};

// Instantiated once, in SaveMessages.cpp.
extern template class MessageBase<TournamentRaceInfo>;

}  // namespace runmat
