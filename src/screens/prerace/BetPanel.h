#pragma once
// The bet race's set-up screen (the PreCarBetRace state's panel): a card per
// car on the belt; the player picks three and bets on them with "Go".

#include "race/objects/Car.h"
#include "screens/prerace/BasePreRacePanel.h"

namespace runmat {

class CarBetRound;

class BetPanel : public BasePreRacePanel<Car> {
  public:
    CarBetRound* round = nullptr;

    int maxSelectable() const override { return 3; }
    void Activate() override;
    void SetupDisplay(Car& car, DisplayElement& display) override;
    void StartRace() override;
};

}  // namespace runmat
