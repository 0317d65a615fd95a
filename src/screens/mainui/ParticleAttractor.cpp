/*
 * Steers particles by rewriting their positions after the frame's updates. LateUpdate copies the
 * live particles and their custom data out, moves each one towards this object, and writes both
 * back. The custom data carries each particle's last sideways offset from frame to frame. The
 * speed is worked out afresh from the distance and life left, so it corrects itself when the
 * target moves.
 */
#include "screens/mainui/ParticleAttractor.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace runmat {

namespace {

float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace

void ParticleAttractor::Awake() {
    if (!affectedParticles) return;
    particles_.resize(static_cast<std::size_t>(std::max(affectedParticles->maxParticles, 1)));
    particlesInWorldSpace_ =
        affectedParticles->simulationSpace == eng::ParticleSystemSimulationSpace::World;
    // Stretches the life after activation to 0..1. With activationLifetime 0.1 the factor is about
    // 1.11, so an age of 0.55 gives t = 0.5. It is computed once here, and activationLifetime must
    // stay below 1.
    cursorMultiplier_ = 1.0f / (1.0f - activationLifetime);
}

void ParticleAttractor::OnEnable() {
    startTime_ = world().time().time;
}

void ParticleAttractor::LateUpdate() {
    speedBoost = std::max(speedBoost, 1.0f);
    if (!affectedParticles) return;
    const std::size_t room = static_cast<std::size_t>(std::max(affectedParticles->maxParticles, 1));
    if (particles_.size() < room) particles_.resize(room);
    const int live = affectedParticles->GetParticles(particles_);
    affectedParticles->GetCustomParticleData(previousOffsets_,
                                             eng::ParticleSystemCustomData::Custom1);
    if (previousOffsets_.size() < static_cast<std::size_t>(live))
        previousOffsets_.resize(static_cast<std::size_t>(live), eng::Vec4(0.0f));
    eng::Vec3 target = transform().position();
    // Particles not simulated in world space are placed relative to the system, so the target is
    // shifted to match.
    if (!particlesInWorldSpace_) target -= affectedParticles->transform().position();
    const float dt = world().time().deltaTime;
    for (int i = 0; i < live; ++i) {
        eng::Particle& p = particles_[static_cast<std::size_t>(i)];
        const float age =
            p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        if (age < activationLifetime) continue;
        // Catches a spent particle before its remaining life is used as a divisor below.
        if (p.remainingLifetime <= 0.0f) {
            p.position = target;
            continue;
        }
        const eng::Vec3 toTarget = target - p.position;
        const float distance = glm::length(toTarget);
        if (distance <= 1e-6f) continue;
        const eng::Vec3 direction = toTarget / distance;
        const float t = (age - activationLifetime) * cursorMultiplier_;
        const float ease = InverseLerp(1.0f - easeOutLifetime, 1.0f, t);
        // The boost holds until the last easeOutLifetime of t, then falls to 1: with speedBoost 2
        // and easeOutLifetime 0.1, t = 0.95 gives 1.5.
        const float boost = 1.0f + (speedBoost - 1.0f) * (1.0f - ease);
        // At 100 units away with 0.5 seconds left, the plain speed is 200 units per second.
        float speed = distance / p.remainingLifetime * boost;
        if (easeInLifetime > 0.0f) speed *= std::clamp(t / easeInLifetime, 0.0f, 1.0f);
        const eng::Vec3 step = direction * speed * dt;
        const eng::Vec3 offset(xMovementOffset.Evaluate(t), yMovementOffset.Evaluate(t), 0.0f);
        eng::Vec4& previous = previousOffsets_[static_cast<std::size_t>(i)];
        if (glm::length(step) < distance) {
            // Taking off the previous offset adds only the curve's change: values of 3 and then 5
            // move the particle by 3 and then 2, not by 8 in all.
            p.position += step + offset - eng::Vec3(previous);
            previous = eng::Vec4(offset.x, offset.y, 0.0f, 0.0f);
        } else {
            // A step as long as the distance would overshoot, so the particle lands on the target.
            p.position = target;
        }
    }
    affectedParticles->SetParticles(particles_, live);
    affectedParticles->SetCustomParticleData(previousOffsets_,
                                             eng::ParticleSystemCustomData::Custom1);
}

}  // namespace runmat
