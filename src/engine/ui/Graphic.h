#pragma once
// Base of every drawable UI element (Image, RawImage, Text, UI meshes): a
// colour, an optional material (none: the renderer's default UI material), a
// raycast-target flag and the enabled flag. Lives on an object with a
// RectTransform under a Canvas. Subclasses mark their geometry dirty; the
// UISystem calls UpdateGeometry/UpdateMaterial before the canvas is drawn.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class Canvas;
class Material;
class Mesh;
class RectTransform;
class Texture;

// What a graphic hands the renderer beyond its own fields: an optional mesh
// in canvas units (UI meshes), extra materials and a texture override.
struct CanvasRendererData {
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Texture> texture;
    Color color{1.0f};
    void SetMaterialCount(std::size_t n) { materials.resize(n); }
    void SetMaterial(const std::shared_ptr<Material>& m, std::size_t i) {
        if (i >= materials.size()) materials.resize(i + 1);
        materials[i] = m;
    }
};

class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    virtual void SetColor(Color c);
    // The material set on this graphic (none: the default UI material).
    virtual std::shared_ptr<Material> material() const { return material_; }
    virtual void SetMaterial(std::shared_ptr<Material> m);
    // What the renderer uses; UI meshes override it.
    virtual std::shared_ptr<Material> materialForRendering() const { return material(); }
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest Canvas above (or on) this object, or null.
    Canvas* canvas() const;

    void SetVerticesDirty();
    void SetMaterialDirty();
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }
    // Runs the pending updates; the UISystem calls it before drawing.
    void Rebuild();

    CanvasRendererData& canvasRenderer() { return canvasRenderer_; }
    const CanvasRendererData& canvasRenderer() const { return canvasRenderer_; }

    // Preferred size for layout groups and content-size fitters.
    virtual float preferredWidth() { return 0.0f; }
    virtual float preferredHeight() { return 0.0f; }

    void OnEnable() override { SetVerticesDirty(); }

  protected:
    virtual void UpdateGeometry() {}
    virtual void UpdateMaterial() {}
    // Asked by Rebuild after layout has run: geometry that depends on the
    // rectangle's size (a mesh fitted to it) says here that it is stale.
    virtual bool GeometryOutdated() const { return false; }

  private:
    Color color_{1.0f};
    std::shared_ptr<Material> material_;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    CanvasRendererData canvasRenderer_;
};

}  // namespace eng
