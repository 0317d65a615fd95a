#pragma once
// Draws a UI particle system's live particles as coin images: the canvas
// draws graphics, not particles, so a pool of images under this object
// follows the particles every frame (their world positions are canvas
// pixels) and the unused ones hide.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"

namespace eng {
class Image;
}

namespace runmat {

class CoinParticleView : public eng::Behaviour {
  public:
    eng::ParticleSystem* particles = nullptr;
    // One image per particle the system may hold, built by the template.
    std::vector<eng::Image*> coins;

    void LateUpdate() override;

  private:
    std::vector<eng::Particle> buffer_;
};

}  // namespace runmat
