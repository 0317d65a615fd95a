/*
 * Keeps a full list and an active list of the round's cars. Destruction, camera targets and the
 * object list work from the full one, so a car that has left the belt is still cleaned up with the
 * round.
 */
#include "game/rounds/BaseCarRound.h"

#include <algorithm>

#include "engine/core/World.h"
#include "race/objects/Car.h"

namespace runmat {

void BaseCarRound::CleanRound() {
    for (Car* car : currentCars)
        if (car) car->world().Destroy(&car->gameObject());
}

// Tests the team; CarBetRound overrides this with the player's picks.
bool BaseCarRound::IsPlayerSpecific(const Car& car) const {
    return car.team == Team::Player;
}

void BaseCarRound::RegisterObjectsWithCamera() {
    std::vector<eng::Transform*> objects;
    std::vector<eng::Transform*> players;
    for (Car* car : currentCars) {
        objects.push_back(&car->transform());
        if (IsPlayerSpecific(*car)) players.push_back(&car->transform());
    }
    SetCameraTargets(objects, players);
}

std::vector<RunmatObject*> BaseCarRound::GetAllActiveObjects() const {
    return {currentCars.begin(), currentCars.end()};
}

void BaseCarRound::RemoveActiveCar(const Car* car) {
    std::erase(activeCars, car);
}

}  // namespace runmat
