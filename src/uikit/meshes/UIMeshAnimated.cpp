#include "uikit/meshes/UIMeshAnimated.h"

#include <cmath>

namespace runmat {

void UIMeshAnimated::Awake() {
    UIMeshAbstract::Awake();
    currentMeshState = std::make_shared<eng::Mesh>(gameObject().name() + " pose");
    // The preview only stands in for the pose in the editor.
    previewMesh.reset();
}

void UIMeshAnimated::OnEnable() {
    UIMeshAbstract::OnEnable();
    if (previewMesh) ShowStaticMesh(previewMesh);
}

void UIMeshAnimated::Update() {
    if (updateGeometry) SetVerticesDirty();
}

std::shared_ptr<eng::Material> UIMeshAnimated::materialForRendering() const {
    std::shared_ptr<eng::Material> forRendering = UIMeshAbstract::materialForRendering();
    if (!overrideAlphaValue) return forRendering;
    const std::shared_ptr<eng::Material> m = material();
    // Only a float property counts; setting an unchanged value would bump
    // the material's version every frame.
    const float alpha = m->GetFloat(kAlphaProperty, NAN);
    if (!std::isnan(alpha) && alpha != 1.0f) m->SetFloat(kAlphaProperty, 1.0f);
    return forRendering;
}

void UIMeshAnimated::SetSkinnedMeshRenderer(eng::SkinnedMeshRenderer* renderer) {
    meshRenderer = renderer;
    ShowSkinnedMesh();
    SetVerticesDirty();
}

void UIMeshAnimated::UseTargetRendererTexture() {
    if (!meshRenderer || !meshRenderer->sharedMaterial()) return;
    SetOverrideTexture(meshRenderer->sharedMaterial()->mainTexture);
}

void UIMeshAnimated::UpdateGeometry() {
    if (!meshRenderer) {
        ShowStaticMesh(previewMesh);
        return;
    }
    ShowSkinnedMesh();
}

void UIMeshAnimated::ShowSkinnedMesh() {
    if (!meshRenderer) return;
    if (!currentMeshState) currentMeshState = std::make_shared<eng::Mesh>();
    meshRenderer->BakeMesh(*currentMeshState);
    const eng::Canvas* root = rootCanvas();
    float k = root ? root->scaleFactor() : 1.0f;
    if (!(k > 0.0f)) k = 1.0f;
    if (fitToRect && meshRenderer->sharedMesh) {
        // The baked pose carries the canvas scale; fit it in screen pixels.
        const eng::Vec3 size = meshRenderer->sharedMesh->bounds().size() * k;
        unitsPerPixel = FitFactor(size, unitsPerPixel / k) * k;
    }
    const eng::Vec3 s = meshRenderer->localScale();
    eng::Vec3 scale(unitsPerPixel / k);
    if (s != eng::Vec3(1.0f)) {
        // Undo the renderer's own scale; a flat axis stays flat.
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = s[axis] != 0.0f ? scale[axis] / s[axis] : 0.0f;
        ScaleVertices(currentMeshState->vertices, scale);
    } else {
        ScaleVertices(currentMeshState->vertices, unitsPerPixel / k);
    }
    Present(currentMeshState, scale);
}

void UIMeshAnimated::UpdateMaterial() {
    if (!isActiveAndEnabled()) return;
    eng::CanvasRendererData& renderer = canvasRenderer();
    if (mainTexture()) {
        UIMeshAbstract::UpdateMaterial();
    } else {
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(materialForRendering(), 0);
        // A material without a texture of its own still shows the override
        // (UseTargetRendererTexture relies on it).
        renderer.texture = overrideTexture();
    }
    renderer.SetMaterialCount(additionalMaterials.size() + 1);
    for (std::size_t i = 0; i < additionalMaterials.size(); ++i)
        renderer.SetMaterial(additionalMaterials[i], i + 1);
}

}  // namespace runmat
