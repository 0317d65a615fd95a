#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared
// (several filters may point at one mesh); the filter never changes it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace eng
