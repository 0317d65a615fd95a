#pragma once
// A Mesh that bones can deform: per vertex up to four bone indices with
// weights, and per bone its bind pose (mesh space -> bone space at rest).
// Built by content code, read by SkinnedMeshRenderer; shared between
// renderers through shared_ptr like any mesh.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/Mesh.h"

namespace eng {

struct BoneWeight {
    std::array<std::uint32_t, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

class SkinnedMesh : public Mesh {
  public:
    using Mesh::Mesh;

    // Empty (no skinning: every vertex stays at rest) or one per vertex.
    std::vector<BoneWeight> boneWeights;
    // One per bone of the renderer, in the renderer's bone order.
    std::vector<Mat4> bindposes;

    // Mesh::Validate plus the skin: weights per vertex, non-negative
    // weights, bone indices below bindposes.size(). Throws
    // std::invalid_argument naming the first broken rule.
    void ValidateSkin() const;
};

}  // namespace eng
