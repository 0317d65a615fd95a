/*
 * Copies the live particles out each frame, scales down their velocities, and writes them back for
 * the system to move.
 */
#include "screens/mainui/ParticleDrag.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace runmat {

void ParticleDrag::Awake() {
    affectedParticles_ = gameObject().GetComponent<eng::ParticleSystem>();
    if (affectedParticles_)
        particles_.resize(static_cast<std::size_t>(std::max(affectedParticles_->maxParticles, 1)));
}

void ParticleDrag::LateUpdate() {
    if (!affectedParticles_) return;
    const std::size_t room =
        static_cast<std::size_t>(std::max(affectedParticles_->maxParticles, 1));
    if (particles_.size() < room) particles_.resize(room);
    const int live = affectedParticles_->GetParticles(particles_);
    const float dt = world().time().deltaTime;
    for (int i = 0; i < live; ++i) {
        eng::Particle& p = particles_[static_cast<std::size_t>(i)];
        // Dividing by 2^32 turns the seed into a fraction, so a seed of 2147483648 picks 0.5. A
        // particle's drag stays the same as long as its seed does.
        const float pick = static_cast<float>(p.randomSeed / 4294967296.0);
        const float drag = minDrag + (maxDrag - minDrag) * pick;
        // A drag of 5 over a frame of 0.02 seconds leaves 0.9 of the velocity.
        p.velocity *= 1.0f - drag * dt;
    }
    affectedParticles_->SetParticles(particles_, live);
}

}  // namespace runmat
