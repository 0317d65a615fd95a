#pragma once
// On each wheel of a car: every physics step it tells the belt whether the
// car stands on it (ground contact with the belt's own object adds the body
// to the belt's force list, no contact removes it, other ground changes
// nothing). The last wheel to run in a step decides. Fills in its wheel and
// the car's body by itself when they are not set.

#include "engine/core/Behaviour.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
class Rigidbody;
}

namespace runmat {

class WheelColliderForward : public eng::Behaviour {
  public:
    eng::WheelCollider* wheelCollider = nullptr;
    eng::Rigidbody* rigidbody = nullptr;
    eng::WheelHit hit;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace runmat
