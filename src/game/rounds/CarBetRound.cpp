/*
 * Decides both the win and the camera's player cars by looking for the car's address in userCars,
 * so two cars of one preset stay distinct.
 */
#include "game/rounds/CarBetRound.h"

#include <algorithm>

#include "race/objects/Car.h"

namespace runmat {

bool CarBetRound::HasUserBetCorrectly(const RunmatObject* component) const {
    const auto* car = dynamic_cast<const Car*>(component);
    return car && std::find(userCars.begin(), userCars.end(), car) != userCars.end();
}

bool CarBetRound::IsPlayerSpecific(const Car& car) const {
    return std::find(userCars.begin(), userCars.end(), &car) != userCars.end();
}

}  // namespace runmat
