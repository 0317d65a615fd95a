#pragma once
// The bonus race's race screen (the MiscRace state's panel): one card per
// object, the player's pick selected and marked, the others on the
// alternative background.

#include "screens/race/RacePanel.h"

namespace runmat {

class MiscRaceState;

class MiscRacePanel : public RacePanel {
  public:
    MiscRaceState* miscRaceState = nullptr;

    void FinishRace() override;

  protected:
    std::vector<RunmatObject*> Objects() const override;
    void SetupDisplay(RunmatObject& object, DisplayElement& element) override;
    void FindRaceState() override;
};

}  // namespace runmat
