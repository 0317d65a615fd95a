#pragma once
// Shared base of the UI graphics that draw a 3D mesh inside their UI
// rectangle: scales mesh units to canvas units (unitsPerPixel, or fitted to
// the rectangle), mirrors on any axis, and gives each graphic a private copy
// of its material. The canvas painter draws the mesh handed to the canvas
// renderer; UIMesh and UIMeshAnimated decide which mesh that is.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

class UIMeshAbstract : public eng::MaskableGraphic {
  public:
    // Scene-editor fields.
    bool fitToRect = false;
    // Canvas units per mesh unit; fitToRect overwrites it with the fit.
    float unitsPerPixel = 100.0f;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool flipZ = false;

    eng::Ref<eng::RectTransform> thisTransform;
    std::shared_ptr<eng::Mesh> staticMeshCopy;

    const std::shared_ptr<eng::Texture>& overrideTexture() const { return m_OverrideTexture; }
    void SetOverrideTexture(std::shared_ptr<eng::Texture> texture);

    // The root canvas of the canvas this graphic is on, or null.
    eng::Canvas* rootCanvas() const;

    // Each vertex times scaleFactor, then x, y, z negated by the flips.
    virtual void ScaleVertices(std::vector<eng::Vec3>& verticesToScale, float scaleFactor);
    // Each vertex times scaleVector component-wise, each component negated
    // by its flip.
    virtual void ScaleVertices(std::vector<eng::Vec3>& verticesToScale, eng::Vec3 scaleVector);
    // Shows `staticMesh` scaled into canvas units; nothing for none.
    virtual void ShowStaticMesh(const std::shared_ptr<eng::Mesh>& staticMesh);

    // This graphic's private copy of its material, cloned on first access
    // from the shared material (or the default UI material).
    std::shared_ptr<eng::Material> material() const override;
    // A material is cloned into the private copy; none drops the copy (the
    // next access clones the shared material again).
    void SetMaterial(std::shared_ptr<eng::Material> material) override;
    // The graphic's own material, never copied.
    std::shared_ptr<eng::Material> sharedMaterial() const { return Graphic::material(); }
    void SetSharedMaterial(std::shared_ptr<eng::Material> material);
    const std::shared_ptr<eng::Material>& clonedMaterial() const { return clonedMaterial_; }

    void Awake() override;
    // Geometry and materials are rebuilt: a material update skipped while
    // disabled must not be lost.
    void OnEnable() override;

  protected:
    // The standard material update, then the renderer's texture is the
    // override texture.
    void UpdateMaterial() override;
    // A fitted mesh is stale once the rectangle changed size.
    bool GeometryOutdated() const override;

    eng::Rect LayoutRect() const;
    // Scale factor that fits a mesh of this size into the rectangle, or
    // `fallback` when the size is flat on both axes.
    float FitFactor(eng::Vec3 meshSize, float fallback);
    // After ScaleVertices: mirrors the normals like the vertices (and undoes
    // a non-uniform scale on them), turns the triangles when an odd number of
    // axes is mirrored so front faces stay in front, recomputes the bounds
    // and hands the mesh to the canvas renderer with the graphic's colour.
    void Present(const std::shared_ptr<eng::Mesh>& shown, eng::Vec3 scaleVector);

  private:
    eng::Vec3 FlipSigns() const;

    std::shared_ptr<eng::Texture> m_OverrideTexture;
    mutable std::shared_ptr<eng::Material> clonedMaterial_;
    eng::Vec2 shownRectSize_{-1.0f};
};

}  // namespace runmat
