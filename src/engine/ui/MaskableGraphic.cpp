/*
 * Supplies the shared fallback material and copies a graphic's material and texture to its canvas
 * renderer.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/render/Material.h"

namespace eng {

const std::shared_ptr<Material>& MaskableGraphic::defaultGraphicMaterial() {
    // Created on the first call and then kept, so every caller gets the same instance.
    static const std::shared_ptr<Material> material =
        std::make_shared<Material>(ShaderKind::Unlit, "Default UI Material");
    return material;
}

std::shared_ptr<Texture> MaskableGraphic::mainTexture() const {
    const std::shared_ptr<Material> m = material();
    return m ? m->mainTexture : nullptr;
}

void MaskableGraphic::UpdateMaterial() {
    if (!isActiveAndEnabled()) return;
    CanvasRendererData& renderer = canvasRenderer();
    // The slot must exist before material 0 is assigned.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(materialForRendering(), 0);
    renderer.texture = mainTexture();
}

}  // namespace eng
