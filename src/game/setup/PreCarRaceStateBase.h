#pragma once
// Base of the car set-up states: takes every spawned car into the round
// (frozen in place 1.5 s after it settled) and, every fixed step while the
// state is enabled, removes the cars' horizontal drift so that they may fall
// onto the belt but do not slide. Disabled outside Activate..Deactivate.

#include "engine/core/Ref.h"
#include "game/controller/GameStateBehaviour.h"

namespace runmat {

class BaseCarRound;
class Car;
class RunmatObject;

class PreCarRaceStateBase : public GameStateBehaviour {
  public:
    static constexpr double settleSeconds = 1.5;

    BaseCarRound* baseCarRound = nullptr;

    void SetupCar(Car* car);
    // Keeps an object's fall onto the belt but stops it sliding (every set-up
    // state does this to its objects every fixed step).
    static void RemoveHorizontalDrift(RunmatObject& object);

    void Awake() override;
    void FixedUpdate() override;

  protected:
    // The round this state set up, while Game still holds it.
    BaseCarRound* LiveRound() const;

  private:
    eng::Routine FreezeWhenSettled(eng::Ref<Car> car);
};

}  // namespace runmat
