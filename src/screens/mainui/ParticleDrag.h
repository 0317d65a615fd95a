#pragma once
// Slows the particles of the system on its own object every frame, each by
// a drag of its own between minDrag and maxDrag (picked by its random seed),
// so a burst of coins spreads and then hangs before it is pulled home.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"

namespace runmat {

class ParticleDrag : public eng::Behaviour {
  public:
    float minDrag = 5.0f;
    float maxDrag = 5.0f;

    void Awake() override;
    void LateUpdate() override;

  private:
    eng::ParticleSystem* affectedParticles_ = nullptr;
    std::vector<eng::Particle> particles_;
};

}  // namespace runmat
