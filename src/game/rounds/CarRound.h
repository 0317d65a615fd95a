#pragma once
// A team race (also a tournament race): the player's team against the
// computer's. The player wins when the winner is one of the player's cars.

#include <set>
#include <string>
#include <vector>

#include "game/rounds/BaseCarRound.h"
#include "race/objects/Team.h"

namespace runmat {

class CarRound : public BaseCarRound {
  public:
    std::set<Car*> userCars;
    std::vector<Team> teams;
    std::string otherTeamName = "Computer";

    CarRound(std::int32_t baseReward, std::int32_t winReward, std::vector<Team> teams)
        : BaseCarRound(baseReward, winReward), teams(std::move(teams)) {}

    bool HasUserBetCorrectly(const RunmatObject* component) const override;
};

}  // namespace runmat
