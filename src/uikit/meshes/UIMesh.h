#pragma once
// A UI graphic showing one fixed mesh (a car body, an icon in 3D) scaled into
// its rectangle. Content sets assignedMesh when building the scene; setting
// it later needs SetVerticesDirty() to show the new mesh.

#include <memory>

#include "uikit/meshes/UIMeshAbstract.h"

namespace runmat {

class UIMesh : public UIMeshAbstract {
  public:
    std::shared_ptr<eng::Mesh> assignedMesh;

  protected:
    void UpdateGeometry() override;
    // Only while active: one material (the material for rendering) and the
    // override texture.
    void UpdateMaterial() override;
};

}  // namespace runmat
