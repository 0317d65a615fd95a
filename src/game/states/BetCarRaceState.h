#pragma once
// The bet race: decided when one car is left; the player wins when it is one
// of the cars they bet on.

#include "game/states/RaceState.h"
#include "race/objects/Car.h"

namespace runmat {

class CarBetRound;

class BetCarRaceState : public RaceState<Car> {
  public:
    CarBetRound* round = nullptr;

    void HandleRemoveOfRaceObject(Car* car) override;
    void CheckIfRaceEnded() override;
    RaceUIPanel* GetRaceUIState() override { return LookUpPanel(); }

  protected:
    GameState State() const override { return GameState::CarBetRace; }
    void StartObjects() override;
};

}  // namespace runmat
