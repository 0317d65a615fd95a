/*
 * Creates visible scene parts in one call each, with Paint supplying a material that Visual can
 * put on a new mesh object.
 */
#include "content/VisualBuild.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace runmat::content {

// The position is relative to the parent. Mesh and material are shared pointers, so several parts
// may show the same ones, and a change to a shared material then shows on all of them.
eng::SceneObject* Visual(eng::World& world, eng::Transform* parent, const char* name,
                         std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                         eng::Vec3 at) {
    eng::SceneObject* o = world.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

std::shared_ptr<eng::Material> Paint(eng::Color colour, eng::ShaderKind kind) {
    auto m = std::make_shared<eng::Material>(kind);
    m->color = colour;
    return m;
}

}  // namespace runmat::content
