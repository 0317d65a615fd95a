#pragma once
// A scene mover: pushes its body with a growing force (or moves it
// kinematically) every physics step and, with resetPosition, puts it back
// to resetPositionPosition once it passes a coordinate, keeping the
// overshoot so looping objects keep their spacing.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Rigidbody;
}

namespace runmat {

class Move : public eng::Behaviour {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    eng::Rigidbody* rigidBody = nullptr;
    eng::Vec3 force{0.0f};
    float multiplier = 1.0f;
    float multiplierIncreasePerSec = 0.0f;
    float maxMultiplier = 50.0f;
    bool physics = true;
    bool resetPosition = false;
    float resetPositionTrigger = 0.0f;
    eng::Vec3 resetPositionPosition{0.0f};
    Axis axis = Axis::Z;
    bool bigger = false;
    eng::Vec3 lastDiff{0.0f};

    void FixedUpdate() override;

  private:
    bool ResetTest();
};

}  // namespace runmat
