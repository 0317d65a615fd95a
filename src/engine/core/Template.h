#pragma once
// A template ("prefab"): a builder registered under a resource path that makes
// a fresh object tree. The builder creates its root under the given parent
// (World::CreateObject(name, parent)) and sets the scene-editor fields of the
// components it adds; Awake and OnEnable run only after it returns.

#include <functional>
#include <string>

namespace eng {

class SceneObject;
class Transform;
class World;

struct Template {
    using Builder = std::function<SceneObject*(World& world, Transform* parent)>;
    std::string path;
    Builder build;
};

}  // namespace eng
