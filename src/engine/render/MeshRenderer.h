#pragma once
// Draws the mesh of the MeshFilter on its object with a material, when the
// renderer is enabled, its object active and its layer in a camera's culling
// mask. sharedMaterial may be shared by many renderers; material() gives this
// renderer its own copy on first use (so a tint changes one car only), as
// the game's preview cards expect.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class Mesh;
class MeshFilter;

class MeshRenderer : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copies the shared one the first time
    // (or creates a default lit one when there is none).
    Material& material();
    // Same as SetSharedMaterial: the renderer now uses exactly this one.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    bool castShadows = true;
    bool receiveShadows = true;
    // Draw order among transparent renderers of one camera (lower first).
    int sortingOrder = 0;

    // The mesh of the sibling MeshFilter, or nullptr.
    const Mesh* mesh() const;
    // World-space box around the transformed mesh bounds (empty at the
    // object's position without a mesh).
    Bounds bounds() const;
    // Whether the renderer should be drawn at all (enabled, active, mesh).
    bool IsVisible() const;

  private:
    const MeshFilter* filter() const;

    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool enabled_ = true;
    // The sibling MeshFilter as found at the World's structure version
    // filterAt_: no component can have come or gone while that holds.
    mutable const MeshFilter* filter_ = nullptr;
    mutable std::uint64_t filterAt_ = 0;
    mutable bool filterKnown_ = false;
};

}  // namespace eng
