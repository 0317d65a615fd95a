// The race harness: seeded headless races of the real game. Every race is a
// fresh World holding the game scene, whose set-up and race states run the
// race exactly as in the game (the countdown skipped); the save lives in a
// folder of the harness's own, so the player's save is never touched. Used by
// runmat-tool race-sim and the physics benchmark; a seed replays
// bit-identically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/config/GameConfig.h"

namespace eng {
class World;
}

namespace runmat {

enum class RaceMode { Team, Bet, Misc };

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
    // Median over the racing frames of the share of the screen (the larger
    // of height and width) that the box around the cars still racing covers
    // in the race camera's view.
    double screenFill = 0.0;
    std::uint64_t poseHash = 0;
};

class RaceSim {
  public:
    // cars: 0 for the configured line-up; otherwise half for each team in
    // team races (the player's team drawn from the presets), or that many
    // cars in bet races. Throws when the configuration cannot race.
    explicit RaceSim(const GameConfig& config, RaceMode mode = RaceMode::Team);
    ~RaceSim();
    RaceSim(const RaceSim&) = delete;
    RaceSim& operator=(const RaceSim&) = delete;

    RaceResult Run(std::uint32_t seed, int cars);

    // The configuration the game ships: the "config" resource of the asset
    // folder. Throws when the folder has none.
    static GameConfig ShippedConfig();

    // A world with the game in the set-up state of the mode, its objects
    // placed and settled, ready for Release. The world outlives nothing else.
    void Prepare(eng::World& world, std::uint32_t seed, int cars);
    // The race start of a prepared world: the bet or pick is made, the set-up
    // screen's start runs and the countdown is skipped.
    static void Release(eng::World& world);

    // Largest --cars the spawn grid holds in this mode.
    int MaxCars() const;

    // Races as a new player's first race (save roundNumber 0), in which the
    // player's cars get the first-race favour; off by default.
    void SetFirstRace(bool firstRace) { firstRace_ = firstRace; }

  private:
    GameConfig ConfigFor(int cars) const;
    void WriteSave(const GameConfig& config, int playerCars) const;

    GameConfig config_;
    RaceMode mode_;
    bool firstRace_ = false;
    std::filesystem::path dataDir_;
};

}  // namespace runmat
