#pragma once
// Deforms a SkinnedMesh by its bones with linear blend skinning. The bones
// are Transforms anywhere in the scene (usually children of this object);
// bind pose i maps mesh space to bone i's space at rest, as BindCurrentPose
// records it. BakeMesh writes the current pose into a Mesh in this
// renderer's space with its world scale kept (position and rotation taken
// out), which is what UI meshes show. Not drawn by the 3D cameras.

#include <memory>
#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace eng {

class SkinnedMeshRenderer : public Component {
  public:
    std::shared_ptr<SkinnedMesh> sharedMesh;
    std::vector<Ref<Transform>> bones;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The scale of this renderer's own transform.
    Vec3 localScale() const { return transform().localScale(); }

    // Records the bones' current placement relative to this renderer as the
    // mesh's bind poses (one per bone). Nothing without a mesh.
    void BindCurrentPose();

    // Writes the skinned pose into `out`: vertices and normals deformed,
    // uvs, colours and triangles copied, bounds recomputed. A vertex whose
    // weights are all zero, or that names a missing or destroyed bone,
    // keeps its rest position for that share. No mesh: `out` is cleared.
    // A steady pose re-baked into the same `out` allocates nothing.
    void BakeMesh(Mesh& out) const;

  private:
    std::shared_ptr<Material> material_;
    // Per bone and one rest slot: mesh space -> baked space, and the
    // matching normal matrices.
    mutable std::vector<Mat4> skin_;
    mutable std::vector<Mat3> normalSkin_;
};

}  // namespace eng
