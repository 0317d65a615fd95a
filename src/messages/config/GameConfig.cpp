/*
 * Reads, replaces and refreshes the keys of GameConfig's two maps. A setter changes only the item
 * it is given, so the map stays filed under the old key until the matching refresh runs.
 */
#include "messages/config/GameConfig.h"

#include <utility>

namespace runmat {

namespace {
using CarPresetsField = MapField<&GameConfig::carPresets, &ConfigCarPreset::id>;
using TournamentTeamsField = MapField<&GameConfig::tournamentTeams, &TournamentTeam::TeamName>;
}  // namespace

// The result refers into `item`, so it is valid only while that preset lives.
const std::optional<std::string>& GameConfig::GetcarPresetsItemKey(const ConfigCarPreset& item) {
    return item.id;
}

void GameConfig::SetcarPresetsItemKey(ConfigCarPreset& item, std::string key) {
    item.id = std::move(key);
}

void GameConfig::RefreshcarPresetsMap() {
    CarPresetsField::Refresh(carPresets);
}

const std::optional<std::string>& GameConfig::GettournamentTeamsItemKey(
    const TournamentTeam& item) {
    return item.TeamName;
}

void GameConfig::SettournamentTeamsItemKey(TournamentTeam& item, std::string key) {
    item.TeamName = std::move(key);
}

void GameConfig::RefreshtournamentTeamsMap() {
    TournamentTeamsField::Refresh(tournamentTeams);
}

}  // namespace runmat
