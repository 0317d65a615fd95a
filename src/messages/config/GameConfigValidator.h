// Checks that a GameConfig holds everything the game reads and that its parts agree: every
// Range of the car tuning within what its field means, finite numbers, valid rarity names and
// colours, ids that name presets, a default track among the tracks, divisors that are not zero.
// runmat-tool refuses to build a configuration with problems; the game refuses to start on one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "messages/config/GameConfig.h"

namespace runmat {

class GameConfigValidator {
  public:
    // One line per problem, naming the field ("root.initialCars[1]: no car preset \"x\"");
    // empty when the configuration is sound.
    static std::vector<std::string> Problems(const GameConfig& config);
    // "N problem(s):" and one indented line per problem.
    static std::string Describe(const std::vector<std::string>& problems);
    // For start-up: throws std::invalid_argument ("<source>: N problem(s): ...") when the
    // configuration has any problem.
    static void Require(const GameConfig& config, std::string_view source = "config");
};

}  // namespace runmat
