/*
 * Decides a win by the winner's team; a null or non-car winner loses.
 */
#include "game/rounds/CarRound.h"

#include "race/objects/Car.h"

namespace runmat {

bool CarRound::HasUserBetCorrectly(const RunmatObject* component) const {
    const auto* car = dynamic_cast<const Car*>(component);
    return car && car->team == Team::Player;
}

}  // namespace runmat
