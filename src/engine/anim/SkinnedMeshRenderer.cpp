/*
 * Turns bone placements into deformed vertices in two steps that meet in the shared mesh:
 * BindCurrentPose stores inverse rest matrices there, and BakeMesh multiplies them with the bones'
 * current matrices, then blends the results per vertex. Because the bind poses live in the mesh,
 * rebinding through one renderer changes what others sharing that mesh bake. BakeMesh is const but
 * reuses the member matrix buffers, so two bakes on one renderer must not run at the same time.
 */
#include "engine/anim/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

void SkinnedMeshRenderer::BindCurrentPose() {
    if (!sharedMesh) return;
    const Mat4 toRenderer = transform().worldToLocalMatrix();
    // New slots start as identity; a slot whose bone is missing keeps the bind pose it already
    // had.
    sharedMesh->bindposes.resize(bones.size(), Mat4(1.0f));
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i]) continue;
        sharedMesh->bindposes[i] = glm::inverse(toRenderer * bones[i]->localToWorldMatrix());
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!sharedMesh) {
        out.Clear();
        return;
    }
    const SkinnedMesh& mesh = *sharedMesh;
    // World -> this renderer's space without its scale, so the baked pose
    // keeps the world scale. Folded into every bone's matrix once, so a
    // vertex costs one blend.
    const Mat4 toBaked = glm::inverse(glm::translate(Mat4(1.0f), transform().position()) *
                                      glm::mat4_cast(transform().rotation()));
    const Mat4 rest = toBaked * transform().localToWorldMatrix();
    // Slot bones.size() holds the rest pose, for shares without a bone.
    const std::size_t restSlot = bones.size();
    skin_.resize(restSlot + 1);
    normalSkin_.resize(restSlot + 1);
    for (std::size_t i = 0; i < restSlot; ++i) {
        const bool bound = bones[i] && i < mesh.bindposes.size();
        skin_[i] = bound ? toBaked * bones[i]->localToWorldMatrix() * mesh.bindposes[i] : rest;
    }
    skin_[restSlot] = rest;
    // The inverse transpose keeps normals perpendicular to the surface when a bone scales
    // unevenly.
    for (std::size_t i = 0; i <= restSlot; ++i)
        normalSkin_[i] = glm::inverseTranspose(Mat3(skin_[i]));

    const std::size_t n = mesh.vertexCount();
    const bool withNormals = mesh.normals.size() == n;
    out.vertices.resize(n);
    out.normals.resize(withNormals ? n : 0);
    for (std::size_t v = 0; v < n; ++v) {
        Mat4 m(0.0f);
        Mat3 nm(0.0f);
        float total = 0.0f;
        std::size_t single = restSlot;
        int shares = 0;
        if (v < mesh.boneWeights.size()) {
            const BoneWeight& w = mesh.boneWeights[v];
            for (std::size_t k = 0; k < w.weight.size(); ++k) {
                if (w.weight[k] <= 0.0f) continue;
                // An index past the bone list takes the rest slot, so its share still holds the
                // vertex at rest.
                const std::size_t b = w.boneIndex[k] < restSlot ? w.boneIndex[k] : restSlot;
                m += skin_[b] * w.weight[k];
                nm += normalSkin_[b] * w.weight[k];
                total += w.weight[k];
                single = b;
                ++shares;
            }
        }
        // One bone (or none): its matrices as they are.
        if (shares <= 1) {
            m = skin_[single];
            nm = normalSkin_[single];
        } else {
            // Weights need not sum to 1: shares of 0.5 and 0.3 are divided by 0.8. The normal
            // matrix skips this because the normal is normalised below.
            m /= total;
        }
        out.vertices[v] = Vec3(m * Vec4(mesh.vertices[v], 1.0f));
        if (!withNormals) continue;
        const Vec3 normal = nm * mesh.normals[v];
        const float length = glm::length(normal);
        out.normals[v] = length > 0.0f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
    }
    out.uvs = mesh.uvs;
    out.colors = mesh.colors;
    out.indices = mesh.indices;
    out.RecalculateBounds();
}

}  // namespace eng
