#pragma once
// A helper of the content builders: a named child object that shows a mesh
// with a material at a local position, with no collider. The car templates
// and the race surroundings build their visible parts with it.

#include <memory>

#include "engine/math/MathTypes.h"

namespace eng {
class Material;
class Mesh;
class SceneObject;
class Transform;
class World;
}  // namespace eng

namespace runmat::content {

eng::SceneObject* Visual(eng::World& world, eng::Transform* parent, const char* name,
                         std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                         eng::Vec3 at);

}  // namespace runmat::content
