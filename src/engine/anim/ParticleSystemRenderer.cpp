/*
 * Turns each live particle into a world-space billboard, leaving all simulation to the
 * ParticleSystem beside it.
 */
#include "engine/anim/ParticleSystemRenderer.h"

#include "engine/anim/ParticleSystem.h"

namespace eng {

void ParticleSystemRenderer::CollectBillboards(std::vector<Billboard>& out) const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || !ps->isActiveAndEnabled()) return;
    for (const Particle& p : ps->particles()) {
        Billboard b;
        b.position = ps->WorldPosition(p);
        b.size = ps->SizeOf(p);
        b.color = ps->ColorOf(p);
        b.blend = blend;
        // At velocity 10 and velocityStretch 0.2 the vector is 1 long, half the distance
        // travelled.
        if (velocityStretch > 0.0f) b.stretch = ps->WorldVelocity(p) * (velocityStretch * 0.5f);
        if (b.size > 0.0f && b.color.a > 0.0f) out.push_back(b);
    }
}

}  // namespace eng
