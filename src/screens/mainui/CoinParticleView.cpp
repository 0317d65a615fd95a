/*
 * Mirrors the particle system onto the image pool each frame, and takes a fall in the number of
 * live particles as the sign that a coin has landed.
 */
#include "screens/mainui/CoinParticleView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace runmat {

void CoinParticleView::LateUpdate() {
    if (!particles) return;
    if (buffer_.size() < coins.size()) buffer_.resize(coins.size());
    const int live = particles->isStopped() ? 0 : particles->GetParticles(buffer_);
    if (live < lastLive_) pulse_ = 1.0f;
    lastLive_ = live;
    if (icon && pulse_ > 0.0f) {
        // The pulse decays linearly, so 0.05 seconds after a landing it is 0.8 and the scale 1.24.
        // The step that reaches 0 also writes the scale of exactly 1.
        pulse_ = std::max(0.0f, pulse_ - world().time().deltaTime / pulseSeconds);
        icon->SetLocalScale(
            eng::Vec3(1.0f + pulseScale * pulse_, 1.0f + pulseScale * pulse_, 1.0f));
    }
    for (std::size_t i = 0; i < coins.size(); ++i) {
        eng::Image* coin = coins[i];
        const bool shown = static_cast<int>(i) < live;
        if (coin->gameObject().activeSelf() != shown) coin->gameObject().SetActive(shown);
        if (shown) coin->transform().SetPosition(particles->WorldPosition(buffer_[i]));
    }
}

}  // namespace runmat
