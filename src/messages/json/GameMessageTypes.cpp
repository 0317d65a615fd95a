#include "messages/json/GameMessageTypes.h"

#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {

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
