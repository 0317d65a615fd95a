/*
 * Forwards these lookups to the owning SceneObject, so owner_ must be set before they are called;
 * nothing is cached in the component.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const std::string& Component::name() const {
    return owner_->name();
}
bool Component::CompareTag(const std::string& tag) const {
    return owner_->CompareTag(tag);
}

}  // namespace eng
