#pragma once
// The bonus race's race screen (the MiscRace state's panel): one card per
// object, the player's pick selected and marked, the others on the
// alternative background.

#include "game/states/MiscRaceState.h"
#include "screens/race/RacePanel.h"

namespace runmat {

class MiscRacePanel : public RaceStatePanel<MiscRaceState> {
  protected:
    std::vector<RunmatObject*> Objects() const override;
    void SetupDisplay(RunmatObject& object, DisplayElement& element) override;
};

}  // namespace runmat
