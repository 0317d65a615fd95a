#pragma once
// The race state over one kind of racing object T: finds the T of a collider
// that entered the trigger behind the belt (on the collider's object or its
// nearest parent that has one) and takes it out of the race.

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/states/RaceStateBase.h"

namespace runmat {

template <class T>
class RaceState : public RaceStateBase {
  public:
    virtual void HandleRemoveOfRaceObject(T* objectComponent) = 0;

    void OnObjectEnterRunmatEnd(eng::Collider& collider) override {
        if (!LiveRound()) return;
        T* object = collider.gameObject().template GetComponentInParent<T>();
        if (!object) return;
        HandleRemoveOfRaceObject(object);
        AfterRemoval(*object);
        CheckIfRaceEnded();
    }
};

}  // namespace runmat
