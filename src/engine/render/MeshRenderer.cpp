#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace eng {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

const Mesh* MeshRenderer::mesh() const {
    const auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    const Mat4& toWorld = transform().localToWorldMatrix();
    if (!m) return Bounds(Vec3(toWorld[3]), Vec3(0.0f));
    const Bounds& local = m->bounds();
    // Transform the centre, then the extents by the absolute matrix.
    const Vec3 centre = Vec3(toWorld * Vec4(local.center(), 1.0f));
    const Mat3 linear(toWorld);
    Mat3 absolute;
    for (int c = 0; c < 3; ++c)
        absolute[c] = glm::abs(linear[c]);
    return Bounds(centre, absolute * local.extents() * 2.0f);
}

bool MeshRenderer::IsVisible() const {
    return enabled_ && gameObject().activeInHierarchy() && mesh() != nullptr;
}

}  // namespace eng
