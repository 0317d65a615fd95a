/*
 * Hands the assigned mesh to the base's static display path and, while active, fills a single
 * material slot itself.
 */
#include "uikit/meshes/UIMesh.h"

namespace runmat {

void UIMesh::UpdateGeometry() {
    ShowStaticMesh(assignedMesh);
}

void UIMesh::UpdateMaterial() {
    if (!isActiveAndEnabled()) return;
    eng::CanvasRendererData& renderer = canvasRenderer();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(materialForRendering(), 0);
    renderer.texture = overrideTexture();
}

}  // namespace runmat
