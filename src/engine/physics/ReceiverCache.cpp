/*
 * Lists an object's callback-taking behaviours. Get returns the stored list at once while the
 * object and the world's structure version are unchanged, and otherwise checks it and calls
 * Rebuild if it is stale.
 */
#include "engine/physics/ReceiverCache.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

const std::vector<Ref<Behaviour>>& ReceiverCache::Get(SceneObject& object) {
    const std::uint64_t structure = object.world().structureVersion();
    if (structure == structure_ && object_ == &object) return behaviours_;
    structure_ = structure;
    checked_ = &object;
    // A structure change elsewhere in the world passes this check, so the list and its unhandled
    // marks survive it.
    bool fresh = object_ == &object && count_ == object.components().size();
    for (std::size_t i = 0; fresh && i < behaviours_.size(); ++i)
        fresh = static_cast<bool>(behaviours_[i]);
    if (!fresh) Rebuild(object);
    return behaviours_;
}

void ReceiverCache::Rebuild(SceneObject& object) {
    object_ = &object;
    count_ = object.components().size();
    // The marks describe the old list, so they go with it.
    unhandled_ = 0;
    behaviours_.clear();
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
        behaviours_.emplace_back(b);
    }
}

}  // namespace eng
