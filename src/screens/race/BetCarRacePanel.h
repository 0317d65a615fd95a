#pragma once
// The bet race's race screen (the CarBetRace state's panel): one card per
// car, the three the player bet on selected and marked, the others on the
// alternative background.

#include "screens/race/RacePanel.h"

namespace runmat {

class BetCarRaceState;

class BetCarRacePanel : public RacePanel {
  public:
    BetCarRaceState* carRaceState = nullptr;

    void FinishRace() override;

  protected:
    std::vector<RunmatObject*> Objects() const override;
    void SetupDisplay(RunmatObject& object, DisplayElement& element) override;
    void FindRaceState() override;
};

}  // namespace runmat
