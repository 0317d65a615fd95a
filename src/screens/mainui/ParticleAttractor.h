#pragma once
// Pulls the live particles of one system to its own object so that each one
// lands exactly at the end of its life: the pull starts once a particle has
// lived activationLifetime of its life, eases in, starts faster by
// speedBoost and settles to the plain rate, with a sideways drift along two
// curves that never accumulates. Runs after all updates, every frame.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Curve.h"

namespace runmat {

class ParticleAttractor : public eng::Behaviour {
  public:
    // Scene-editor fields.
    eng::ParticleSystem* affectedParticles = nullptr;
    float speedBoost = 1.0f;
    float activationLifetime = 0.1f;
    float easeInLifetime = 0.1f;
    float easeOutLifetime = 0.1f;
    eng::Curve xMovementOffset;
    eng::Curve yMovementOffset;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    std::vector<eng::Particle> particles_;
    std::vector<eng::Vec4> previousOffsets_;
    bool particlesInWorldSpace_ = false;
    float cursorMultiplier_ = 1.0f;
    double startTime_ = 0.0;
};

}  // namespace runmat
