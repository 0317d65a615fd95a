#pragma once
// Sets up a team race or a tournament race while the pre-race screen is up:
// the round, the computer team (drawn by rarity, or the tournament opponent's
// cars) and the player's team on their sides of the spawn grid. StartRace
// rearranges the line-up by a layout drawn by weight and starts the race.

#include <memory>
#include <vector>

#include "game/setup/PreCarRaceStateBase.h"
#include "messages/config/ConfigEnums.h"

namespace eng {
class Transform;
}

namespace runmat {

struct ConfigCarPreset;
class CarSpawnColumn;
struct RunmatSettings;

class PreRaceState : public PreCarRaceStateBase {
  public:
    std::shared_ptr<RunmatSettings> runmatSettings;
    std::vector<const ConfigCarPreset*> cpuCars;
    std::vector<Car*> cpuCarObjects;
    std::vector<Car*> playerCars;

    const std::vector<CarSpawnColumn*>& PlayerRows();
    bool isTournamentRace() const;

    void Activate() override;
    void Deactivate() override;
    void StartRace();
    void ClearAndSetupPlayerCars();

    // The layout StartRace uses, drawn by the configured weights.
    static CarLayout ChooseLayout();

  private:
    void SetupComputerCars();
    void SetupPlayerCars();
    Car* SpawnComputerCar(int index, const eng::Transform& position);
    std::vector<eng::Transform*> GridPositions() const;
    void RePlaceCarsAlternating(const std::vector<eng::Transform*>& positions);
    void ReplaceCarsRandomly(const std::vector<eng::Transform*>& positions);

    std::vector<CarSpawnColumn*> playerRows_;
    bool playerRowsKnown_ = false;
};

}  // namespace runmat
