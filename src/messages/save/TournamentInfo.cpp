/*
 * Key access and re-keying for the two maps of a tournament. Both maps take the key from the
 * item's own id, the same member Fields() names, so the key and the id have to agree.
 */
#include "messages/save/TournamentInfo.h"

namespace runmat {

namespace {
using RaceInfosField = MapField<&TournamentInfo::raceInfos, &TournamentRaceInfo::id>;
using RaceRewardsField = MapField<&TournamentInfo::raceRewards, &RaceReward::id>;
}  // namespace

std::int32_t TournamentInfo::GetraceInfosItemKey(const TournamentRaceInfo& item) {
    return item.id;
}

// Changes only the item; a map that holds it keeps the old key until RefreshraceInfosMap runs.
void TournamentInfo::SetraceInfosItemKey(TournamentRaceInfo& item, std::int32_t key) {
    item.id = key;
}

void TournamentInfo::RefreshraceInfosMap() {
    RaceInfosField::Refresh(raceInfos);
}

std::int32_t TournamentInfo::GetraceRewardsItemKey(const RaceReward& item) {
    return item.id;
}

void TournamentInfo::SetraceRewardsItemKey(RaceReward& item, std::int32_t key) {
    item.id = key;
}

void TournamentInfo::RefreshraceRewardsMap() {
    RaceRewardsField::Refresh(raceRewards);
}

}  // namespace runmat
