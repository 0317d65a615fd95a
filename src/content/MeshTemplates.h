#pragma once
// UI mesh templates: "UI/CarBodyMesh" (a car body shown in 3D inside a UI
// rectangle by a UIMesh) and "UI/WavingFlag" (a three-bone flag waving in a
// UI rectangle, shown by a UIMeshAnimated). Both fill the rectangle of the
// parent they are instantiated under.

#include <memory>

namespace eng {
class Mesh;
class SkinnedMesh;
class World;
}  // namespace eng

namespace runmat::content {

// Side view turned a little towards the viewer; x is the car's length.
std::shared_ptr<eng::Mesh> CarBodyMesh();
// A double-sided flag 2 x 1.2 units centred on the origin (the pole at
// x = -1), weighted to three bones at x = -1, -0.3 and 0.4 (each a child of
// the one before). A baked pose is in its renderer's space, so the mesh
// itself must be centred to sit in the middle of the UI rectangle.
std::shared_ptr<eng::SkinnedMesh> FlagMesh();

void RegisterMeshTemplates(eng::World& world);

}  // namespace runmat::content
