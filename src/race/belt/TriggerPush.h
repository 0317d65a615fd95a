#pragma once
// A trigger volume that pushes what enters it: a velocity change of
// pushForce * multiplier on entry, and of pushForce * multiplier per second
// while a body stays. The belt sets the multiplier every physics step.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace runmat {

class TriggerPush : public eng::Behaviour {
  public:
    eng::Vec3 pushForce{0.0f};
    float multiplier = 1.0f;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
};

}  // namespace runmat
