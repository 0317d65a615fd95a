#pragma once
// A Graphic that hands the canvas painter its own geometry and materials
// through the canvas renderer (UI meshes), and that masks may clip. Owns the
// standard material update: one material slot holding the material for
// rendering, and the main texture. Graphics without a material share the
// default UI material. Subclasses fill the geometry in UpdateGeometry.

#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class MaskableGraphic : public Graphic {
  public:
    // Off: RectMask2D clipping above this graphic is ignored.
    bool maskable = true;

    // Unlit and white; what a graphic without a material of its own is
    // drawn with. Shared by every such graphic, so never change it.
    static const std::shared_ptr<Material>& defaultGraphicMaterial();

    // The main texture of the material (as material() returns it), or none.
    std::shared_ptr<Texture> mainTexture() const override;

  protected:
    // Only while active and enabled: material count 1, material 0 = the
    // material for rendering, texture = the main texture.
    void UpdateMaterial() override;
};

}  // namespace eng
