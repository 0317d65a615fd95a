#pragma once
// Sets up a bet race: carsPerBetRace different random cars over the whole
// spawn grid. The bet screen stores the chosen cars in the round, then calls
// StartRace.

#include <memory>

#include "game/setup/PreCarRaceStateBase.h"

namespace runmat {

struct RunmatSettings;

class PreCarBetRace : public PreCarRaceStateBase {
  public:
    std::shared_ptr<RunmatSettings> runmatSettings;

    void Activate() override;
    void Deactivate() override;
    void StartRace();
};

}  // namespace runmat
