#pragma once
// Helpers of the content builders: a named child object that shows a mesh
// with a material at a local position, with no collider, and a plain coloured
// material. The car templates and the race scene build their visible parts with them.

#include <memory>

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

namespace eng {
class Mesh;
class SceneObject;
class Transform;
class World;
}  // namespace eng

namespace runmat::content {

eng::SceneObject* Visual(eng::World& world, eng::Transform* parent, const char* name,
                         std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                         eng::Vec3 at);

// A fresh material of one colour, so that changing it changes one part only.
std::shared_ptr<eng::Material> Paint(eng::Color colour,
                                     eng::ShaderKind kind = eng::ShaderKind::Lit);

}  // namespace runmat::content
