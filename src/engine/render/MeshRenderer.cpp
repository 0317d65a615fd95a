/*
 * Connects a renderer to its material and to the mesh of the filter beside it. Drawing queries go
 * through mesh(), which relies on filter() to repeat the component search just when the world's
 * structure version has moved on.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"

namespace eng {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Makes the next material() call copy again, so edits never reach the material passed in here.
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

const MeshFilter* MeshRenderer::filter() const {
    const std::uint64_t version = gameObject().world().structureVersion();
    // filterKnown_ covers the first call, when filterAt_ has no real version yet. A missing filter
    // is remembered too.
    if (!filterKnown_ || filterAt_ != version) {
        filter_ = gameObject().GetComponent<MeshFilter>();
        filterAt_ = version;
        filterKnown_ = true;
    }
    return filter_;
}

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = filter();
    // The mesh is read from the filter each time, so swapping it needs no structure change.
    return f ? f->mesh.get() : nullptr;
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
    // Absolute values stop rotated axes from cancelling: half sizes of 1 turned 45 degrees about Y
    // reach 1.41 along x. Doubling turns half sizes into full ones.
    return Bounds(centre, absolute * local.extents() * 2.0f);
}

bool MeshRenderer::IsVisible() const {
    // The material is not asked about, so a renderer without one can still count as visible.
    return enabled_ && gameObject().activeInHierarchy() && mesh() != nullptr;
}

}  // namespace eng
