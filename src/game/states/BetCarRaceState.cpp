/*
 * Plays the bet race on the cars of the current CarBetRound: StartObjects finds that round and
 * starts its cars, and the other two methods work on it.
 */
#include "game/states/BetCarRaceState.h"

#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"

namespace runmat {

void BetCarRaceState::StartObjects() {
    // The cast gives null for another kind of round, and then nothing starts.
    round = dynamic_cast<CarBetRound*>(Game::instance->currentRound.get());
    if (!round) return;
    for (Car* car : round->currentCars)
        car->InitRace();
}

void BetCarRaceState::HandleRemoveOfRaceObject(Car* car) {
    car->ObjectRemoved();
    car->wheelMoveForce = 0.0f;
    if (round) round->RemoveActiveCar(car);
}

void BetCarRaceState::CheckIfRaceEnded() {
    if (!round || round->activeCars.size() != 1) return;
    Car* winner = round->activeCars.front();
    Decide(winner, round->HasUserBetCorrectly(winner));
}

}  // namespace runmat
