// The player's whole progress, stored as the save file "store": coins, rounds, XP, cars,
// tracks, the tournament, name, daily and video coin times, switches and the format version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "messages/save/TournamentInfo.h"

namespace runmat {

// Holds the saved progress as plain members and lists them in `Fields()` for the conversions to
// walk. The number of an entry identifies the field in the encoded save, so changing or reusing
// one would make existing saves read wrongly; the name is the JSON key. A new field needs both a
// member and an entry with an unused number.
struct PlayerSave final : MessageBase<PlayerSave> {
    static constexpr std::string_view kTypeName = "PlayerSave";

    std::int32_t money = 0;
    std::int32_t roundNumber = 0;
    std::int64_t xp = 0;
    // Optional keeps an absent value apart from a present empty string.
    std::optional<std::string> track;
    std::int64_t lastTournamentRaceTime = 0;
    std::vector<std::string> ownedCars;
    std::vector<std::string> teamCars;
    std::vector<std::string> ownedTracks;
    std::optional<TournamentInfo> tournamentInfo;
    std::optional<std::string> username;
    std::int64_t lastDailyCoinsTime = 0;
    // Both switches are off in a fresh object until code or a loaded save turns them on.
    bool musicOn = false;
    bool soundOn = false;
    std::vector<std::int64_t> lastVideoForCoinsTimes;
    std::int32_t saveVersion = 0;
    std::int32_t tournamentRaces = 0;

    // Table order sets the order of the JSON keys, and a member missing from the table would be
    // left out of the JSON.
    static constexpr auto Fields() {
        return std::tuple{
            Field<&PlayerSave::money>(1, "money"),
            Field<&PlayerSave::roundNumber>(2, "roundNumber"),
            Field<&PlayerSave::xp>(3, "xp"),
            Field<&PlayerSave::track>(4, "track"),
            Field<&PlayerSave::lastTournamentRaceTime>(5, "lastTournamentRaceTime"),
            Field<&PlayerSave::ownedCars>(6, "ownedCars"),
            Field<&PlayerSave::teamCars>(7, "teamCars"),
            Field<&PlayerSave::ownedTracks>(8, "ownedTracks"),
            Field<&PlayerSave::tournamentInfo>(9, "tournamentInfo"),
            Field<&PlayerSave::username>(10, "username"),
            Field<&PlayerSave::lastDailyCoinsTime>(11, "lastDailyCoinsTime"),
            Field<&PlayerSave::musicOn>(12, "musicOn"),
            Field<&PlayerSave::soundOn>(13, "soundOn"),
            Field<&PlayerSave::lastVideoForCoinsTimes>(14, "lastVideoForCoinsTimes"),
            Field<&PlayerSave::saveVersion>(15, "saveVersion"),
            Field<&PlayerSave::tournamentRaces>(16, "tournamentRaces"),
        };
    }
};

// Instantiated once, in SaveMessages.cpp.
extern template class MessageBase<PlayerSave>;

}  // namespace runmat
