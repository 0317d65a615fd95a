#pragma once
// Base of components that draw camera-facing billboards instead of a mesh
// (a particle system's renderer). The render step asks every enabled one
// whose object is active and whose layer the camera sees to append its
// billboards to that camera's pass; the pass sorts them and the backend
// draws them after the transparent meshes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class BillboardRenderer : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Appends this frame's billboards (world space); viewDepth is filled in
    // by the caller.
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;

  private:
    bool enabled_ = true;
};

}  // namespace eng
