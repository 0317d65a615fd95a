#pragma once
// The bet race's race screen (the CarBetRace state's panel): one card per
// car, the three the player bet on selected and marked, the others on the
// alternative background.

#include "game/states/BetCarRaceState.h"
#include "screens/race/RacePanel.h"

namespace runmat {

class BetCarRacePanel : public RaceStatePanel<BetCarRaceState> {
  protected:
    std::vector<RunmatObject*> Objects() const override;
    void SetupDisplay(RunmatObject& object, DisplayElement& element) override;
};

}  // namespace runmat
