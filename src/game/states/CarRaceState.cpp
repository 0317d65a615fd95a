/*
 * Plays the team race on the current CarRound: starting it also collects the player's cars, and
 * each removal leads to a new count of the teams left.
 */
#include "game/states/CarRaceState.h"

#include <set>

#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"

namespace runmat {

void CarRaceState::StartObjects() {
    carRound = dynamic_cast<CarRound*>(Game::instance->currentRound.get());
    if (!carRound) return;
    for (Car* car : carRound->currentCars) {
        car->InitRace();
        if (car->team == Team::Player) carRound->userCars.insert(car);
    }
}

void CarRaceState::HandleRemoveOfRaceObject(Car* car) {
    car->ObjectRemoved();
    car->wheelMoveForce = 0.0f;
    if (carRound) carRound->RemoveActiveCar(car);
}

void CarRaceState::CheckIfRaceEnded() {
    if (!carRound) return;
    std::set<Team> teams;
    for (const Car* car : carRound->activeCars)
        teams.insert(car->team);
    // Three cars of one team give size 1 and end the race; no cars give 0 and decide nothing.
    if (teams.size() != 1) return;
    Car* winner = carRound->activeCars.front();
    Decide(winner, carRound->HasUserBetCorrectly(winner));
}

}  // namespace runmat
