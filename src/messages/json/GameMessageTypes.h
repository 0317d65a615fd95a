// Registers the configuration and save message classes (GameConfig, PlayerSave and every
// message inside them) with a MessageRegistry. Their JSON conversions are compiled once, with
// the registry's entries; every other file that converts one uses those.
#pragma once

#include "messages/config/GameConfig.h"
#include "messages/json/MessageJson.h"
#include "messages/json/MessageRegistry.h"
#include "messages/save/PlayerSave.h"

namespace runmat {

class GameMessageTypes {
  public:
    static void RegisterAll(MessageRegistry& registry);
};

RUNMAT_MESSAGE_JSON_TEMPLATES(extern, GameConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, RootConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, CarConfig);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, Range);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, CarLayoutChance);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, ConfigCarPreset);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, ConfigTrack);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, TournamentTeam);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, PlayerSave);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, TournamentInfo);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, TournamentRaceInfo);
RUNMAT_MESSAGE_JSON_TEMPLATES(extern, RaceReward);

}  // namespace runmat
