/*
 * Compiles the JSON conversions of the configuration and save messages, then enters each class in
 * a registry. A new message class needs a line in both lists here besides its extern line in the
 * header, or its conversions stay undefined at link time.
 */
#include "messages/json/GameMessageTypes.h"

namespace runmat {

RUNMAT_MESSAGE_JSON_TEMPLATES(, GameConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(, RootConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(, CarConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(, Range);
RUNMAT_MESSAGE_JSON_TEMPLATES(, CarLayoutChance);
RUNMAT_MESSAGE_JSON_TEMPLATES(, ConfigCarPreset);
RUNMAT_MESSAGE_JSON_TEMPLATES(, ConfigTrack);
RUNMAT_MESSAGE_JSON_TEMPLATES(, TournamentTeam);
RUNMAT_MESSAGE_JSON_TEMPLATES(, PlayerSave);
RUNMAT_MESSAGE_JSON_TEMPLATES(, TournamentInfo);
RUNMAT_MESSAGE_JSON_TEMPLATES(, TournamentRaceInfo);
RUNMAT_MESSAGE_JSON_TEMPLATES(, RaceReward);

// A second call on the same registry throws std::logic_error at GameConfig, since names must be
// unique.
void GameMessageTypes::RegisterAll(MessageRegistry& registry) {
    registry.Register<GameConfig>();
    registry.Register<RootConfig>();
    registry.Register<CarConfig>();
    registry.Register<Range>();
    registry.Register<CarLayoutChance>();
    registry.Register<ConfigCarPreset>();
    registry.Register<ConfigTrack>();
    registry.Register<TournamentTeam>();
    registry.Register<PlayerSave>();
    registry.Register<TournamentInfo>();
    registry.Register<TournamentRaceInfo>();
    registry.Register<RaceReward>();
}

}  // namespace runmat
