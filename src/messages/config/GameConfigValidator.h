// Checks that a GameConfig holds everything the game reads and that its parts agree: every
// Range of the car tuning, valid rarity names and colours, ids that name presets, a default
// track among the tracks, divisors that are not zero. runmat-tool refuses to build a
// configuration with problems; the game can log them.
#pragma once

#include <string>
#include <vector>

#include "messages/config/GameConfig.h"

namespace runmat {

class GameConfigValidator {
  public:
    // One line per problem, naming the field ("root.initialCars[1]: no car preset \"x\"");
    // empty when the configuration is sound.
    static std::vector<std::string> Problems(const GameConfig& config);
};

}  // namespace runmat
