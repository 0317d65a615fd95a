#pragma once
// Development aid: when the E key goes down (the engine's Input, fed by the
// window's key events), every car whose colliders a sphere of `radius` around
// the object touches gets an explosion force of `force` from the object's
// position.

#include "engine/core/Behaviour.h"

namespace runmat {

class Explosion : public eng::Behaviour {
  public:
    float force = 1.0f;
    float radius = 1.0f;

    void Update() override;
    void Explode();
};

}  // namespace runmat
