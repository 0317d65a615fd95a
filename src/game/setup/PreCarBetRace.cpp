/*
 * Builds a bet race on entry: it sets the belt's force to zero, hands a new round to Game and
 * fills it car by car through SetupCar. Leaving the state only disables the component, so the
 * round lives on in Game.
 */
#include "game/setup/PreCarBetRace.h"

#include <stdexcept>
#include <string>

#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "player/PlayerService.h"
#include "race/belt/Runmat.h"
#include "race/objects/Car.h"

namespace runmat {

void PreCarBetRace::Activate() {
    Game& game = *Game::instance;
    game.runmat->forceMultiplier = 0.0f;
    game.runmat->settings = runmatSettings;
    SetEnabled(true);
    const RootConfig& root = *game.config.root;
    auto round = std::make_unique<CarBetRound>(root.betraceLoseReward, root.betraceWinReward);
    // SetupCar adds cars through this pointer, so it is set before the loop; Game owns the round
    // from the next line on.
    baseCarRound = round.get();
    game.currentRound = std::move(round);
    PlayerService::ResetRandomCarSelection();
    for (int i = 0; i < root.carsPerBetRace; ++i) {
        eng::Transform* position = game.GetObjectPlacementTransform(game.carSpawnColumns);
        if (!position)
            throw std::runtime_error("the spawn grid has no free row for bet car " +
                                     std::to_string(i));
        SetupCar(PlayerService::GetRandomCar(*position));
    }
    // userCars is still empty here, so no car is passed as the player's.
    baseCarRound->RegisterObjectsWithCamera();
}

void PreCarBetRace::Deactivate() {
    SetEnabled(false);
}

void PreCarBetRace::StartRace() {
    if (!LiveRound()) return;
    Game::instance->SetGameState(GameState::CarBetRace);
}

}  // namespace runmat
