// Every scalar and list setting of the game: race sizes, rewards, XP, rarity lists, tracks,
// names, chat, daily and video coins, bets and tournament settings, and the car tuning.
// Field numbers 9, 14 and 23 are unused and skipped on read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "messages/codec/MessageBase.h"
#include "messages/config/CarConfig.h"
#include "messages/config/ConfigTrack.h"

namespace runmat {

// The counts start at 0 and the lists empty, which GameConfigValidator refuses for many of them,
// so a default-constructed RootConfig is not a usable configuration.
struct RootConfig final : MessageBase<RootConfig> {
    static constexpr std::string_view kTypeName = "RootConfig";

    // Optional so that an absent car tuning can be told from one filled with zeros; the validator
    // reports its absence.
    std::optional<CarConfig> carConfig;
    // Must be at least 3 and no more than the number of entries in GameConfig.carPresets.
    std::int32_t carsPerBetRace = 0;
    // Also the least number of entries that baseRaceRarities and rareRaceRarities must each have.
    std::int32_t carsPerTeamMainRace = 0;
    std::int32_t xpGainOnWin = 0;
    std::int32_t xpGainOnLoose = 0;
    std::int32_t raceWinReward = 0;
    std::int32_t raceLoseReward = 0;
    std::int32_t xpPerLevel = 0;
    std::int32_t bonusRoundNum = 0;
    // Keys of GameConfig.carPresets; the list may not be empty.
    std::vector<std::string> initialCars;
    // Rarity value names such as "Common", kept as text and checked against EnumNames<Rarity>. The
    // shorter of this list and rareRaceRarities also counts as the fallback for tournament teams
    // that list too few cars.
    std::vector<std::string> baseRaceRarities;
    std::int32_t rareRaceFrequency = 0;
    std::vector<std::string> rareRaceRarities;
    // Must equal the name of one entry in `tracks`.
    std::optional<std::string> defaultTrack;
    // Names must be present and unique, because defaultTrack refers to a track by name.
    std::vector<ConfigTrack> tracks;
    std::int32_t tournamentRaceDelayH = 0;
    // Zero is valid; negative, NaN and infinite values are refused.
    float timeBetweenHitSounds = 0.0f;
    std::vector<std::string> computerTeamNames;
    // Written as #RRGGBB or #RRGGBBAA, with at least one entry per Rarity value.
    std::vector<std::string> rarityColours;
    std::int32_t dailyCoinAmount = 0;
    std::int32_t dailyCoinDelayH = 0;
    std::vector<std::string> chatMessages;
    std::int32_t maxCooldownsVideoForCoins = 0;
    std::int32_t cooldownVideoForCoinsH = 0;
    std::int32_t coinAmountVideoForCoins = 0;
    // Needs at least one amount, and each must be greater than 0.
    std::vector<std::int32_t> betAmounts;
    // Each tournament team is checked against this count through its carIds, its rarities or the
    // root rarity lists.
    std::int32_t carsPerTournamentRace = 0;
    std::int32_t betraceWinReward = 0;
    std::int32_t betraceLoseReward = 0;
    std::int32_t tournamentWinReward = 0;
    std::int32_t tournamentLoseReward = 0;
    std::int32_t freeTournamentRaces = 0;

    // Ties each member to its field number and name. The number goes into the tag, so
    // defaultTrack, a length-delimited string, has (15 << 3) | 2 = 122; renumbering an entry makes
    // already encoded configurations unreadable for it. The order of the members above does not
    // affect the tags. The highest number in use is 34.
    static constexpr auto Fields() {
        return std::tuple{
            Field<&RootConfig::carConfig>(0, "carConfig"),
            Field<&RootConfig::carsPerBetRace>(1, "carsPerBetRace"),
            Field<&RootConfig::carsPerTeamMainRace>(2, "carsPerTeamMainRace"),
            Field<&RootConfig::xpGainOnWin>(3, "xpGainOnWin"),
            Field<&RootConfig::xpGainOnLoose>(4, "xpGainOnLoose"),
            Field<&RootConfig::raceWinReward>(5, "raceWinReward"),
            Field<&RootConfig::raceLoseReward>(6, "raceLoseReward"),
            Field<&RootConfig::xpPerLevel>(7, "xpPerLevel"),
            Field<&RootConfig::bonusRoundNum>(8, "bonusRoundNum"),
            Field<&RootConfig::initialCars>(10, "initialCars"),
            Field<&RootConfig::baseRaceRarities>(11, "baseRaceRarities"),
            Field<&RootConfig::rareRaceFrequency>(12, "rareRaceFrequency"),
            Field<&RootConfig::rareRaceRarities>(13, "rareRaceRarities"),
            Field<&RootConfig::defaultTrack>(15, "defaultTrack"),
            Field<&RootConfig::tracks>(16, "tracks"),
            Field<&RootConfig::tournamentRaceDelayH>(17, "tournamentRaceDelayH"),
            Field<&RootConfig::timeBetweenHitSounds>(18, "timeBetweenHitSounds"),
            Field<&RootConfig::computerTeamNames>(19, "computerTeamNames"),
            Field<&RootConfig::rarityColours>(20, "rarityColours"),
            Field<&RootConfig::dailyCoinAmount>(21, "dailyCoinAmount"),
            Field<&RootConfig::dailyCoinDelayH>(22, "dailyCoinDelayH"),
            Field<&RootConfig::chatMessages>(24, "chatMessages"),
            Field<&RootConfig::maxCooldownsVideoForCoins>(25, "maxCooldownsVideoForCoins"),
            Field<&RootConfig::cooldownVideoForCoinsH>(26, "cooldownVideoForCoinsH"),
            Field<&RootConfig::coinAmountVideoForCoins>(27, "coinAmountVideoForCoins"),
            Field<&RootConfig::betAmounts>(28, "betAmounts"),
            Field<&RootConfig::carsPerTournamentRace>(29, "carsPerTournamentRace"),
            Field<&RootConfig::betraceWinReward>(30, "betraceWinReward"),
            Field<&RootConfig::betraceLoseReward>(31, "betraceLoseReward"),
            Field<&RootConfig::tournamentWinReward>(32, "tournamentWinReward"),
            Field<&RootConfig::tournamentLoseReward>(33, "tournamentLoseReward"),
            Field<&RootConfig::freeTournamentRaces>(34, "freeTournamentRaces"),
        };
    }
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<RootConfig>;

}  // namespace runmat
