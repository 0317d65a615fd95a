#pragma once
// Cache of dialog and popup templates by resource path. A template is kept
// as a prototype object: built once from its registered builder under an
// inactive holder (so none of its behaviours wake), read for its dialog or
// popup settings and cloned by World::Instantiate. A path that names no
// template is cached as none and never tried again. The cache belongs to one
// world at a time; a new world starts it afresh.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace eng {
class World;
}

namespace runmat {

class TemplatePool {
  public:
    struct Entry {
        eng::Ref<eng::SceneObject> prototype;
        bool none = false;
    };

    // The prototype for path, or null when the path names no template.
    eng::SceneObject* LoadTemplate(eng::World& world, const std::string& path);
    // Across frames: the cached template at once, otherwise loaded on the next
    // step (progress reports 0 then 1). Run it with a behaviour's StartRoutine.
    eng::Routine LoadAsyncTemplate(eng::World& world, std::string path,
                                   std::function<void(eng::SceneObject*)> onLoaded,
                                   std::function<void(float)> onProgress = {});

    const std::map<std::string, Entry>& templates() const { return templates_; }

  private:
    void Bind(eng::World& world);
    eng::SceneObject* Load(eng::World& world, const std::string& path);

    std::map<std::string, Entry> templates_;
    eng::World* world_ = nullptr;
    eng::Ref<eng::SceneObject> holder_;
};

}  // namespace runmat
