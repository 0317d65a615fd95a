/*
 * Prepares a mesh for the canvas renderer on a copy, so the source asset is not altered.
 * ShowStaticMesh refills the copy, finds the scale, runs ScaleVertices and passes the result to
 * Present, which corrects normals and winding and hands it over. Present also notes the rectangle
 * size, which GeometryOutdated later compares to tell whether a fitted mesh must be rebuilt.
 * Materials follow a separate path, through a private clone made on demand.
 */
#include "uikit/meshes/UIMeshAbstract.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace runmat {

void UIMeshAbstract::Awake() {
    thisTransform = &rectTransform();
}

void UIMeshAbstract::OnEnable() {
    MaskableGraphic::OnEnable();
    SetMaterialDirty();
}

// thisTransform is set in Awake; the fallback lets the layout be read before that.
eng::Rect UIMeshAbstract::LayoutRect() const {
    return thisTransform ? thisTransform->rect() : rectTransform().rect();
}

void UIMeshAbstract::SetOverrideTexture(std::shared_ptr<eng::Texture> texture) {
    m_OverrideTexture = std::move(texture);
    UpdateMaterial();
}

eng::Canvas* UIMeshAbstract::rootCanvas() const {
    eng::Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

eng::Vec3 UIMeshAbstract::FlipSigns() const {
    return {flipHorizontal ? -1.0f : 1.0f, flipVertical ? -1.0f : 1.0f, flipZ ? -1.0f : 1.0f};
}

void UIMeshAbstract::ScaleVertices(std::vector<eng::Vec3>& verticesToScale, float scaleFactor) {
    const eng::Vec3 signs = FlipSigns();
    for (eng::Vec3& v : verticesToScale)
        v = v * scaleFactor * signs;
}

void UIMeshAbstract::ScaleVertices(std::vector<eng::Vec3>& verticesToScale, eng::Vec3 scaleVector) {
    const eng::Vec3 factor = scaleVector * FlipSigns();
    for (eng::Vec3& v : verticesToScale)
        v *= factor;
}

// Takes the smaller ratio so the mesh fits both ways: a 4 x 1 mesh in a 200 x 100 rectangle gives
// 50 and 100, so 50. Depth plays no part.
float UIMeshAbstract::FitFactor(eng::Vec3 meshSize, float fallback) {
    const eng::Rect r = LayoutRect();
    // A mesh flat along x or y fits by the other axis alone.
    float f = INFINITY;
    if (meshSize.x > 0.0f) f = std::min(f, r.width / meshSize.x);
    if (meshSize.y > 0.0f) f = std::min(f, r.height / meshSize.y);
    return std::isfinite(f) ? f : fallback;
}

// A null mesh returns early and leaves the renderer with what it already shows. Vertices are taken
// from the source on each call, so the scale does not build up over repeated rebuilds.
void UIMeshAbstract::ShowStaticMesh(const std::shared_ptr<eng::Mesh>& staticMesh) {
    if (!staticMesh) return;
    const eng::Mesh& mesh = *staticMesh;
    if (!staticMeshCopy || staticMeshCopy->vertexCount() != mesh.vertexCount())
        staticMeshCopy = std::make_shared<eng::Mesh>(mesh);
    const float f = fitToRect ? FitFactor(mesh.bounds().size(), unitsPerPixel) : unitsPerPixel;
    // Keeping the fit makes it the fallback for a later flat mesh, and the scale still in use if
    // fitToRect is switched off.
    if (fitToRect) unitsPerPixel = f;
    // A reused copy takes every stream again: a mesh with the same vertex
    // count may still have other triangles, uvs or colours.
    eng::Mesh& copy = *staticMeshCopy;
    copy.vertices = mesh.vertices;
    copy.normals = mesh.normals;
    copy.uvs = mesh.uvs;
    copy.colors = mesh.colors;
    copy.indices = mesh.indices;
    ScaleVertices(copy.vertices, f);
    Present(staticMeshCopy, eng::Vec3(f));
}

// Changes normals and indices in place, so the mesh must be freshly filled before each call: a
// second call on the same data would mirror them back.
void UIMeshAbstract::Present(const std::shared_ptr<eng::Mesh>& shown, eng::Vec3 scaleVector) {
    eng::Mesh& mesh = *shown;
    const eng::Vec3 signs = FlipSigns();
    // Normals take the inverse of the scale: the mirror, and a non-uniform
    // scale undone.
    eng::Vec3 normalFactor = signs;
    for (int axis = 0; axis < 3; ++axis) {
        // With scale (50, 100, 50) and a horizontal flip the factor is (-0.02, 0.01, 0.02), and
        // normalising below removes the overall size. An axis scaled to 0 keeps just its sign,
        // which avoids a division by zero.
        if (scaleVector[axis] != 0.0f) normalFactor[axis] = signs[axis] / scaleVector[axis];
    }
    for (eng::Vec3& n : mesh.normals) {
        const eng::Vec3 m = n * normalFactor;
        const float length = glm::length(m);
        if (length > 0.0f) n = m / length;
    }
    // One or three mirrored axes reverse the winding, while two amount to a rotation. Swapping two
    // corners turns (0, 1, 2) into (0, 2, 1).
    if (signs.x * signs.y * signs.z < 0.0f) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
    shownRectSize_ = LayoutRect().size();
    canvasRenderer().mesh = shown;
    canvasRenderer().color = color();
}

bool UIMeshAbstract::GeometryOutdated() const {
    return fitToRect && canvasRenderer().mesh && LayoutRect().size() != shownRectSize_;
}

// The clone is made once, so later edits to the shared material do not reach it until SetMaterial
// replaces or drops it.
std::shared_ptr<eng::Material> UIMeshAbstract::material() const {
    if (!clonedMaterial_) {
        const std::shared_ptr<eng::Material> shared = Graphic::material();
        clonedMaterial_ =
            std::make_shared<eng::Material>(shared ? *shared : *defaultGraphicMaterial());
        clonedMaterial_->name += " (Instance)";
    }
    return clonedMaterial_;
}

void UIMeshAbstract::SetMaterial(std::shared_ptr<eng::Material> material) {
    // Releasing a material cannot fail here (its destructor does not throw),
    // so dropping the copy needs no error path.
    clonedMaterial_ = material ? std::make_shared<eng::Material>(*material) : nullptr;
    SetMaterialDirty();
}

// Leaves an existing private copy in place, and material() goes on returning that copy.
void UIMeshAbstract::SetSharedMaterial(std::shared_ptr<eng::Material> material) {
    Graphic::SetMaterial(std::move(material));
}

void UIMeshAbstract::UpdateMaterial() {
    MaskableGraphic::UpdateMaterial();
    canvasRenderer().texture = m_OverrideTexture;
}

}  // namespace runmat
