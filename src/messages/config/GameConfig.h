// The root of the configuration resource "config": the settings, every car preset keyed by
// `id` and the tournament teams keyed by `TeamName`. Parsed once at start-up; field 3 is
// unused and skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "messages/codec/MessageBase.h"
#include "messages/codec/MessageMap.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/config/RootConfig.h"
#include "messages/config/TournamentTeam.h"

namespace runmat {

struct GameConfig final : MessageBase<GameConfig> {
    static constexpr std::string_view kTypeName = "GameConfig";

    std::optional<RootConfig> root;
    MessageMap<std::string, ConfigCarPreset> carPresets;
    MessageMap<std::string, TournamentTeam> tournamentTeams;

    static constexpr auto Fields() {
        return std::tuple{
            Field<&GameConfig::root>(0, "root"),
            MapField<&GameConfig::carPresets, &ConfigCarPreset::id>(1, "carPresets"),
            MapField<&GameConfig::tournamentTeams, &TournamentTeam::TeamName>(2, "tournamentTeams"),
        };
    }

    // The key of a preset (absent when its id is) and its replacement.
    static const std::optional<std::string>& GetcarPresetsItemKey(const ConfigCarPreset& item);
    static void SetcarPresetsItemKey(ConfigCarPreset& item, std::string key);
    // Re-keys carPresets by the presets' current ids; throws MessageKeyException on a
    // duplicate or absent id.
    void RefreshcarPresetsMap();

    static const std::optional<std::string>& GettournamentTeamsItemKey(const TournamentTeam& item);
    static void SettournamentTeamsItemKey(TournamentTeam& item, std::string key);
    void RefreshtournamentTeamsMap();
};

// Instantiated once, in ConfigMessages.cpp.
extern template class MessageBase<GameConfig>;

}  // namespace runmat
