/*
 * Rejects a mesh whose skin does not fit it, checking the base mesh first and then walking the
 * weights until a rule breaks.
 */
#include "engine/anim/SkinnedMesh.h"

#include <stdexcept>

namespace eng {

void SkinnedMesh::ValidateSkin() const {
    Validate();
    if (!boneWeights.empty() && boneWeights.size() != vertexCount())
        throw std::invalid_argument("skinned mesh '" + name() +
                                    "': bone weights must match the vertex count");
    for (const BoneWeight& w : boneWeights) {
        for (std::size_t k = 0; k < w.weight.size(); ++k) {
            if (w.weight[k] < 0.0f)
                throw std::invalid_argument("skinned mesh '" + name() +
                                            "': bone weights must not be negative");
            // An index counts only where its weight is above zero, so an unused slot with its
            // default index 0 passes even when bindposes is empty.
            if (w.weight[k] > 0.0f && w.boneIndex[k] >= bindposes.size())
                throw std::invalid_argument("skinned mesh '" + name() +
                                            "': bone index without a bind pose");
        }
    }
}

}  // namespace eng
