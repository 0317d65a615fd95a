#pragma once
// UI mesh tests: the uikit fixture plus small meshes (a quad of any size,
// one triangle) and a UI node of a given size holding a mesh graphic.

#include <memory>

#include "../UikitFixture.h"
#include "engine/render/Mesh.h"

namespace uikittest {

// Two triangles spanning (0, 0) .. (w, h) at z = 0, normals towards -z.
inline std::shared_ptr<eng::Mesh> Quad(float w, float h) {
    auto mesh = std::make_shared<eng::Mesh>("quad");
    mesh->vertices = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
    mesh->normals.assign(4, eng::Vec3(0, 0, -1));
    mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    return mesh;
}

class MeshFixture : public UikitFixture {
  protected:
    template <class T>
    T* MeshNode(const char* name, eng::Vec2 size) {
        return Add<T>(Node(name, nullptr, {0, 0}, size));
    }
};

}  // namespace uikittest
