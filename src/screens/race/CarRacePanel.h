#pragma once
// The race screen of team and tournament races (the Race state's panel):
// one card per car, the computer's cars on the alternative background and
// the player's marked with the star and "YOU".

#include "game/states/CarRaceState.h"
#include "screens/race/RacePanel.h"

namespace runmat {

class CarRacePanel : public RaceStatePanel<CarRaceState> {
  protected:
    std::vector<RunmatObject*> Objects() const override;
    void SetupDisplay(RunmatObject& object, DisplayElement& element) override;
};

}  // namespace runmat
