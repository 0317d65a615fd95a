#pragma once
// The knock-out tournament: an eight-team bracket of seven races over three
// levels kept in the save, the player's next race, the cooldown between
// tournament races, and the results after each race (the player's from the
// race, the rest of the level by a coin toss). Static state, main thread only.

#include <cstdint>
#include <string>

#include "messages/config/GameConfig.h"
#include "messages/save/TournamentInfo.h"
#include "messages/save/TournamentRaceInfo.h"

namespace runmat {

class PlayerHost;

class TournamentService {
  public:
    static constexpr int levels = 3;
    static constexpr int tournamentWinnings = 500;
    static constexpr const char* PlayerTeamName = "You";

    static void Init(const GameConfig& config, PlayerHost* host);
    // The save's bracket; a new one is stored in the save first when there is none or it
    // is finished (not written to disk here).
    static TournamentInfo& GetNewOrCurrentTournamentInfo();
    static TournamentInfo GetNewTournamentInfo();
    static TournamentRaceInfo GetNewRaceInfo(std::int32_t id, std::int32_t level);
    // The player's first waiting race in the save's bracket; nullptr if none.
    static const TournamentRaceInfo* GetNextRace();
    static void StartRaceAsTournament(const TournamentRaceInfo* raceInfo);
    // The race is the host's NextTournamentRace, matched by id in the save's bracket.
    // Returns the tournament payout to add to the player's money.
    static int FinishRaceAndUpdateTournamentInfo(bool userWonRace);
    static void AddTeamName(TournamentRaceInfo& raceInfo, const std::string& teamName,
                            bool isPlayer);
    static bool CanRace();
    // Unix seconds, UTC.
    static std::int64_t GetLastRaceTime();
    static std::int64_t GetNextRaceTime();
    // |now - cooldownTime| as "hh:mm:ss", whole days dropped.
    static std::string GetCooldownRemainingString(std::int64_t cooldownTime);
    static void Reset();

  private:
    static void PlayOtherRacesOfLevel(TournamentInfo& info, const TournamentRaceInfo& played);
    static std::int64_t CooldownSeconds();
};

}  // namespace runmat
