#pragma once
// Draws the live particles of the ParticleSystem on its object as
// billboards: each particle's world position, its colour and size over its
// life, blended over the picture (soft dust) or added to it (sparks). With
// velocityStretch above 0 a particle is drawn as a streak along its world
// velocity, that many seconds of travel long. Read by the render step only.

#include <vector>

#include "engine/render/BillboardRenderer.h"

namespace eng {

class ParticleSystemRenderer : public BillboardRenderer {
  public:
    BillboardBlend blend = BillboardBlend::Alpha;
    float velocityStretch = 0.0f;  // seconds

    void CollectBillboards(std::vector<Billboard>& out) const override;
};

}  // namespace eng
