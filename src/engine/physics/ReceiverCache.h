#pragma once
// The behaviours of one object that physics callbacks go to, kept between
// steps and rebuilt when the object's components change (a handle died or
// the component count moved), so a callback costs no casts. Owned by the
// collider or body whose object it serves. The physics components
// themselves (colliders, bodies) take no callbacks and are left out.

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class ReceiverCache {
  public:
    const std::vector<Ref<Behaviour>>& Get(SceneObject& object) {
        bool fresh = object_ == &object && count_ == object.components().size();
        for (std::size_t i = 0; fresh && i < behaviours_.size(); ++i)
            fresh = static_cast<bool>(behaviours_[i]);
        if (!fresh) Rebuild(object);
        return behaviours_;
    }

  private:
    void Rebuild(SceneObject& object);

    Ref<SceneObject> object_;
    std::size_t count_ = 0;
    std::vector<Ref<Behaviour>> behaviours_;
};

}  // namespace eng
