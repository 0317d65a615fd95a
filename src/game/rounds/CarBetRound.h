#pragma once
// A bet race: the player picks cars before the start and wins when the last
// car left is one of them. Placing a bet costs nothing.

#include <vector>

#include "game/rounds/BaseCarRound.h"

namespace runmat {

class CarBetRound : public BaseCarRound {
  public:
    std::vector<Car*> userCars;

    using BaseCarRound::BaseCarRound;

    bool HasUserBetCorrectly(const RunmatObject* component) const override;

  protected:
    bool IsPlayerSpecific(const Car& car) const override;
};

}  // namespace runmat
