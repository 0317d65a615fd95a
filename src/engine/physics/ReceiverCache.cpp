#include "engine/physics/ReceiverCache.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void ReceiverCache::Rebuild(SceneObject& object) {
    object_ = &object;
    count_ = object.components().size();
    behaviours_.clear();
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
        behaviours_.emplace_back(b);
    }
}

}  // namespace eng
