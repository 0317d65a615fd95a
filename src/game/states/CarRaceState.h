#pragma once
// The team (and tournament) race: decided when only one team has cars left
// on the belt; the player wins when that team is theirs.

#include "game/states/RaceState.h"
#include "race/objects/Car.h"

namespace runmat {

class CarRound;

class CarRaceState : public RaceState<Car> {
  public:
    CarRound* carRound = nullptr;

    void HandleRemoveOfRaceObject(Car* car) override;
    void CheckIfRaceEnded() override;
    RaceUIPanel* GetRaceUIState() override { return LookUpPanel(); }

  protected:
    GameState State() const override { return GameState::Race; }
    void StartObjects() override;
};

}  // namespace runmat
