#include "engine/anim/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

void SkinnedMeshRenderer::BindCurrentPose() {
    if (!sharedMesh) return;
    const Mat4 toRenderer = transform().worldToLocalMatrix();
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
    const Mat4& rest = transform().localToWorldMatrix();
    skin_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const bool bound = bones[i] && i < mesh.bindposes.size();
        skin_[i] = bound ? bones[i]->localToWorldMatrix() * mesh.bindposes[i] : rest;
    }
    // World -> this renderer's space without its scale, so the baked pose
    // keeps the world scale.
    const Mat4 toBaked = glm::inverse(glm::translate(Mat4(1.0f), transform().position()) *
                                      glm::mat4_cast(transform().rotation()));

    const std::size_t n = mesh.vertexCount();
    out.vertices.resize(n);
    out.normals.resize(mesh.normals.size() == n ? n : 0);
    for (std::size_t v = 0; v < n; ++v) {
        Mat4 blend(0.0f);
        float total = 0.0f;
        if (v < mesh.boneWeights.size()) {
            const BoneWeight& w = mesh.boneWeights[v];
            for (std::size_t k = 0; k < w.weight.size(); ++k) {
                if (w.weight[k] <= 0.0f) continue;
                const std::uint32_t b = w.boneIndex[k];
                blend += (b < skin_.size() ? skin_[b] : rest) * w.weight[k];
                total += w.weight[k];
            }
        }
        const Mat4 m = toBaked * (total > 0.0f ? blend / total : rest);
        out.vertices[v] = Vec3(m * Vec4(mesh.vertices[v], 1.0f));
        if (out.normals.empty()) continue;
        const Vec3 normal = glm::inverseTranspose(Mat3(m)) * mesh.normals[v];
        const float length = glm::length(normal);
        out.normals[v] = length > 0.0f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
    }
    out.uvs = mesh.uvs;
    out.colors = mesh.colors;
    out.indices = mesh.indices;
    out.RecalculateBounds();
}

}  // namespace eng
