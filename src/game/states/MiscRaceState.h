#pragma once
// The bonus race of misc objects: decided when one object is left; the player
// wins when it is the object they picked.

#include "game/states/RaceState.h"
#include "race/objects/RoundRunmatObject.h"

namespace runmat {

class MiscObjectRound;

class MiscRaceState : public RaceState<RoundRunmatObject> {
  public:
    MiscObjectRound* round = nullptr;

    void HandleRemoveOfRaceObject(RoundRunmatObject* object) override;
    void CheckIfRaceEnded() override;
    RaceUIPanel* GetRaceUIState() override { return LookUpPanel(); }

  protected:
    GameState State() const override { return GameState::MiscRace; }
    void StartObjects() override;
};

}  // namespace runmat
