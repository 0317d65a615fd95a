/*
 * Builds a knock-out bracket as a tree of races linked by id, stores it in the player's save and
 * moves winners up it. GetNewOrCurrentTournamentInfo comes first, as it loads the save and creates
 * the bracket; GetNextRace then finds the player's race and StartRaceAsTournament passes it to the
 * host. After the race, FinishRaceAndUpdateTournamentInfo settles the rest of the level before it
 * moves the player up. Init's config and host are the only state kept here; the bracket and the
 * last race time live in the save.
 */
#include "player/TournamentService.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "player/PlayerHost.h"
#include "player/PlayerSaveStore.h"

namespace runmat {
namespace {

// Both pointers are borrowed from Init, so the config and the host must outlive their use here or
// be dropped with Reset, which leaves the save alone.
struct TournamentState {
    const GameConfig* config = nullptr;
    PlayerHost* host = nullptr;
};

TournamentState& State() {
    static TournamentState state;
    return state;
}

// Never returns an empty list: with no config or no teams it yields one name, so the draw in
// GetNewTournamentInfo has an index to pick. A team without a name adds an empty string.
std::vector<std::string> TeamNames() {
    std::vector<std::string> names;
    if (const GameConfig* config = State().config) {
        for (const TournamentTeam& team : config->tournamentTeams.Values())
            names.push_back(team.TeamName.value_or(""));
    }
    if (names.empty()) {
        eng::Log::Error(
            "Configuration error: no tournament teams; the bracket is filled with "
            "\"Computer\"");
        names.push_back("Computer");
    }
    return names;
}

bool Empty(const std::optional<std::string>& name) {
    return !name || name->empty();
}

PlayerSave& LoadedSave() {
    if (!PlayerSaveStore::IsLoaded()) PlayerSaveStore::LoadSave();
    return *PlayerSaveStore::Save();
}

}  // namespace

void TournamentService::Init(const GameConfig& config, PlayerHost* host) {
    State().config = &config;
    State().host = host;
}

TournamentInfo& TournamentService::GetNewOrCurrentTournamentInfo() {
    PlayerSave& save = LoadedSave();
    // Storing a new bracket replaces the old one in place, so references and race pointers taken
    // from a finished bracket must not be kept across this call.
    if (!save.tournamentInfo || save.tournamentInfo->finished)
        save.tournamentInfo = GetNewTournamentInfo();
    return *save.tournamentInfo;
}

TournamentRaceInfo TournamentService::GetNewRaceInfo(std::int32_t id, std::int32_t level) {
    TournamentRaceInfo race;
    race.id = id;
    race.level = level;
    race.nextRaceId = -1;
    race.Status = TournamentRaceStatus::WaitingOnPrevious;
    return race;
}

// Grows the tree from the final downwards, with each id equal to the race's index: race 0 is fed
// by 1 and 2, race 1 by 3 and 4, race 2 by 5 and 6.
TournamentInfo TournamentService::GetNewTournamentInfo() {
    const std::vector<std::string> names = TeamNames();
    // Races in creation order; each level's races feed, in pairs, the level above.
    std::vector<TournamentRaceInfo> races{GetNewRaceInfo(0, 0)};
    std::size_t levelBegin = 0;
    for (std::int32_t level = 1; level < levels; ++level) {
        // The end is fixed before the loop because the loop appends to the same vector. Parents
        // are reached by index, since push_back may move the elements.
        const std::size_t levelEnd = races.size();
        for (std::size_t parent = levelBegin; parent < levelEnd; ++parent) {
            for (int i = 0; i < 2; ++i) {
                TournamentRaceInfo race =
                    GetNewRaceInfo(static_cast<std::int32_t>(races.size()), level);
                race.nextRaceId = races[parent].id;
                if (level == levels - 1) race.Status = TournamentRaceStatus::WaitingToStart;
                races[parent].previousRaces.push_back(race.id);
                races.push_back(std::move(race));
            }
        }
        levelBegin = levelEnd;
    }
    const int count = static_cast<int>(names.size());
    // levelBegin is now the first race of the last level, so races 3 to 6 get teams. The draws are
    // independent, so a name can turn up more than once.
    for (std::size_t i = levelBegin; i < races.size(); ++i) {
        races[i].TeamA = names[static_cast<std::size_t>(eng::Random::Range(0, count))];
        races[i].TeamB = names[static_cast<std::size_t>(eng::Random::Range(0, count))];
    }
    // The player takes over a drawn slot in race 6, so the way to the final is 6, 2, 0.
    races.back().TeamA = PlayerTeamName;
    races.back().TeamAIsPlayer = true;

    TournamentInfo info;
    for (TournamentRaceInfo& race : races) {
        const std::int32_t id = race.id;
        info.raceInfos.TryAdd(id, std::move(race));
    }
    return info;
}

const TournamentRaceInfo* TournamentService::GetNextRace() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (save == nullptr || !save->tournamentInfo) return nullptr;
    for (const TournamentRaceInfo& race : save->tournamentInfo->raceInfos.Values()) {
        // Races between computer teams also get WaitingToStart, so the status alone does not pick
        // out the player's race.
        if (race.Status == TournamentRaceStatus::WaitingToStart &&
            (race.TeamAIsPlayer || race.TeamBIsPlayer))
            return &race;
    }
    return nullptr;
}

void TournamentService::StartRaceAsTournament(const TournamentRaceInfo* raceInfo) {
    if (State().host == nullptr) {
        eng::Log::Error("StartRaceAsTournament: the tournament service has no game to start it");
        return;
    }
    State().host->StartRaceAsTournament(raceInfo);
}

// When race 6 was played this settles 3, 4 and 5: the winners of 3 and 4 meet in race 1, and the
// winner of 5 takes TeamA of race 2.
void TournamentService::PlayOtherRacesOfLevel(TournamentInfo& info,
                                              const TournamentRaceInfo& played) {
    for (auto& entry : info.raceInfos) {
        TournamentRaceInfo& race = entry.value;
        if (race.id == played.id || race.level != played.level) continue;
        TournamentRaceInfo* next = info.raceInfos.Find(race.nextRaceId);
        if (next == nullptr) {
            eng::Log::Error(fmt::format("Tournament race {} feeds the unknown race {}", race.id,
                                        race.nextRaceId));
            continue;
        }
        next->Status = TournamentRaceStatus::WaitingToStart;
        const bool teamAWins = eng::Random::Value() > 0.5f;
        race.Status = teamAWins ? TournamentRaceStatus::AWin : TournamentRaceStatus::BWin;
        AddTeamName(*next, (teamAWins ? race.TeamA : race.TeamB).value_or(""), false);
    }
}

int TournamentService::FinishRaceAndUpdateTournamentInfo(bool userWonRace) {
    const TournamentRaceInfo* played = State().host ? State().host->NextTournamentRace() : nullptr;
    PlayerSave* save = PlayerSaveStore::Save();
    // The host's race supplies only the id; the results are written to the save's own entry.
    TournamentRaceInfo* race = save && save->tournamentInfo && played
                                   ? save->tournamentInfo->raceInfos.Find(played->id)
                                   : nullptr;
    if (race == nullptr) {
        eng::Log::Error("FinishRaceAndUpdateTournamentInfo: no tournament race is being played");
        return 0;
    }
    TournamentInfo& info = *save->tournamentInfo;
    save->lastTournamentRaceTime = eng::Clock::UtcNowSeconds();
    save->tournamentRaces += 1;
    if (race->level == 0) {
        info.finished = true;
        return 0;
    }
    // Runs before the player is moved up, so the coming opponent already holds TeamA and the
    // player becomes TeamB of the next race.
    PlayOtherRacesOfLevel(info, *race);
    if (!userWonRace) {
        info.finished = true;
        PlayerSaveStore::UpdateSaveOnDisk();
        return 0;
    }
    TournamentRaceInfo* next = info.raceInfos.Find(race->nextRaceId);
    if (next == nullptr) {
        eng::Log::Error(fmt::format("Tournament race {} feeds the unknown race {}", race->id,
                                    race->nextRaceId));
        PlayerSaveStore::UpdateSaveOnDisk();
        return 0;
    }
    next->Status = TournamentRaceStatus::WaitingToStart;
    race->Status = race->TeamAIsPlayer ? TournamentRaceStatus::AWin : TournamentRaceStatus::BWin;
    AddTeamName(*next, (race->TeamAIsPlayer ? race->TeamA : race->TeamB).value_or(""), true);
    RaceReward reward;
    reward.id = race->id;
    reward.reward = tournamentWinnings;
    info.raceRewards.Set(reward.id, reward);
    PlayerSaveStore::UpdateSaveOnDisk();
    return tournamentWinnings;
}

// Fills TeamA first, then TeamB. An empty name counts as a free slot, and a name for a full race
// is dropped.
void TournamentService::AddTeamName(TournamentRaceInfo& raceInfo, const std::string& teamName,
                                    bool isPlayer) {
    if (Empty(raceInfo.TeamA)) {
        raceInfo.TeamA = teamName;
        raceInfo.TeamAIsPlayer = isPlayer;
    } else if (Empty(raceInfo.TeamB)) {
        raceInfo.TeamB = teamName;
        raceInfo.TeamBIsPlayer = isPlayer;
    }
}

std::int64_t TournamentService::CooldownSeconds() {
    const GameConfig* config = State().config;
    const std::int64_t hours = config && config->root ? config->root->tournamentRaceDelayH : 0;
    return hours * 3600;
}

// The comparison is strict: with a delay of 2 hours, 7200 seconds after the last race is still too
// early and 7201 is enough.
bool TournamentService::CanRace() {
    return eng::Clock::UtcNowSeconds() - GetLastRaceTime() > CooldownSeconds();
}

std::int64_t TournamentService::GetLastRaceTime() {
    const PlayerSave* save = PlayerSaveStore::Save();
    return save ? save->lastTournamentRaceTime : 0;
}

std::int64_t TournamentService::GetNextRaceTime() {
    return GetLastRaceTime() + CooldownSeconds();
}

std::string TournamentService::GetCooldownRemainingString(std::int64_t cooldownTime) {
    std::int64_t span = eng::Clock::UtcNowSeconds() - cooldownTime;
    if (span < 0) span = -span;
    // 90061 seconds, which is a day and 01:01:01, gives "01:01:01".
    return fmt::format("{:02}:{:02}:{:02}", span / 3600 % 24, span / 60 % 60, span % 60);
}

void TournamentService::Reset() {
    State() = TournamentState{};
}

}  // namespace runmat
