// The race harness: builds the race scene, places cars from the configured presets on the
// spawn grid (half per team), settles and releases them as a race start does, runs the belt's
// speed-up and ends the race when one car is left or the belt's timer ends. Used by
// runmat-tool race-sim and the physics benchmark; every race is a fresh World, so a seed
// replays bit-identically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/config/GameConfig.h"

namespace eng {
class World;
}

namespace runmat {

struct RaceFall {
    std::string car;
    double time;  // seconds after the release
};

struct RaceResult {
    std::string winner;
    std::string winnerTeam;
    double length = 0.0;     // game seconds from release to the end
    double simulated = 0.0;  // game seconds including set-up
    bool decidedByRule = false;
    bool jostle = false;
    int escaped = 0;
    std::vector<RaceFall> falls;
    std::uint64_t poseHash = 0;
};

class RaceSim {
  public:
    // Every preset with a template the content registers; throws when the
    // configuration has no carConfig or no such preset.
    explicit RaceSim(const GameConfig& config);

    RaceResult Run(std::uint32_t seed, int cars);

    // A scene with `cars` cars set up, settled and released, ready to be
    // stepped (the benchmark's start). The world must outlive nothing else.
    void Prepare(eng::World& world, std::uint32_t seed, int cars);
    // The race start of a prepared world: the belt starts its speed-up and
    // every car is released (InitRace).
    static void Release(eng::World& world);

  private:
    const GameConfig& config_;
    std::vector<const ConfigCarPreset*> presets_;
};

}  // namespace runmat
