// One computer team of the tournaments, keyed by `TeamName`: fixed cars per slot, then
// rarity names for the slots beyond them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"

namespace runmat {

struct TournamentTeam final : MessageBase<TournamentTeam> {
    static constexpr std::string_view kTypeName = "TournamentTeam";

    std::optional<std::string> TeamName;
    std::vector<std::string> carIds;
    std::vector<std::string> rarities;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&TournamentTeam::TeamName>(0, "TeamName"),
            Field<&TournamentTeam::carIds>(1, "carIds"),
            Field<&TournamentTeam::rarities>(2, "rarities"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<TournamentTeam>;

}  // namespace runmat
