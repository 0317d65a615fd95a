#pragma once
// Draws a UI particle system's live particles as coin images: the canvas
// draws graphics, not particles, so a pool of images under this object
// follows the particles every frame (their world positions are canvas
// pixels) and the unused ones hide. The coin icon pulses as coins land.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace eng {
class Image;
}

namespace runmat {

class CoinParticleView : public eng::Behaviour {
  public:
    eng::ParticleSystem* particles = nullptr;
    // One image per particle the system may hold, built by the template.
    std::vector<eng::Image*> coins;
    // Swells a little each time a coin lands, then settles.
    eng::Transform* icon = nullptr;
    static constexpr float pulseScale = 0.3f;
    static constexpr float pulseSeconds = 0.25f;

    void LateUpdate() override;

  private:
    std::vector<eng::Particle> buffer_;
    int lastLive_ = 0;
    float pulse_ = 0.0f;
};

}  // namespace runmat
