#pragma once
// A round of cars: every car in placement order (never shrunk) and the cars
// still on the belt. The set-up state appends each car to both lists.

#include <vector>

#include "game/rounds/BaseRound.h"

namespace runmat {

class Car;

class BaseCarRound : public BaseRound {
  public:
    std::vector<Car*> currentCars;
    std::vector<Car*> activeCars;

    using BaseRound::BaseRound;

    void CleanRound() override;
    void RegisterObjectsWithCamera() override;
    std::vector<RunmatObject*> GetAllActiveObjects() const override;
    int GetObjectsLeftCount() const override { return static_cast<int>(activeCars.size()); }

    // Drops a car from the cars still on the belt (no effect when it is not there).
    void RemoveActiveCar(const Car* car);

  protected:
    // Whether the camera treats a car as the player's.
    virtual bool IsPlayerSpecific(const Car& car) const;
};

}  // namespace runmat
