// The current or last tournament of the save: whether it is over, every race of the bracket
// keyed by race id and the rewards won so far keyed by race id.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"
#include "messages/codec/MessageMap.h"
#include "messages/save/RaceReward.h"
#include "messages/save/TournamentRaceInfo.h"

namespace runmat {

struct TournamentInfo final : MessageBase<TournamentInfo> {
    static constexpr std::string_view kTypeName = "TournamentInfo";

    bool finished = false;
    MessageMap<std::int32_t, TournamentRaceInfo> raceInfos;
    MessageMap<std::int32_t, RaceReward> raceRewards;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&TournamentInfo::finished>(1, "finished"),
            MapField<&TournamentInfo::raceInfos, &TournamentRaceInfo::id>(2, "raceInfos"),
            MapField<&TournamentInfo::raceRewards, &RaceReward::id>(3, "raceRewards"),
        };
    }

    static std::int32_t GetraceInfosItemKey(const TournamentRaceInfo& item);
    static void SetraceInfosItemKey(TournamentRaceInfo& item, std::int32_t key);
    // Re-keys raceInfos by the races' current ids; throws MessageKeyException on a duplicate.
    void RefreshraceInfosMap();

    static std::int32_t GetraceRewardsItemKey(const RaceReward& item);
    static void SetraceRewardsItemKey(RaceReward& item, std::int32_t key);
    void RefreshraceRewardsMap();
};

// Instantiated once, in SaveMessages.cpp.
extern template class MessageBase<TournamentInfo>;

}  // namespace runmat
